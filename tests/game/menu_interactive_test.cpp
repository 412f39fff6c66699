// The game's menu has a button to tap from its first frame, on the first visit
// (the consent card's) and later ones: what the page tells as "interactive"
// then waits only for the menu's art.
#include <gtest/gtest.h>

#include <string>

#include "game/register.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/live_buttons.h"
#include "platform/parts.h"
#include "platform/render/camera.h"
#include "platform/session.h"

namespace gloop {
namespace {

TEST(MenuInteractive, TheMenuShowsALiveButtonInItsFirstFrame) {
  for (bool firstVisit : {true, false}) {
    HeadlessHost host;
    SessionOptions options;
    options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
    GameSession s(options, gloopGame(), host);
    if (!firstVisit) {
      s.store().set("PRIVACY", 1);
      s.store().set("ConsentSet", 1);
    }
    s.start();
    s.engine().step(1.0 / 60);
    ASSERT_EQ(s.engine().sceneName(), "mainmenu");
    EXPECT_TRUE(showsLiveButton(s.engine(), Camera::kMinHalfWidth, Camera::kHalfHeight)) << firstVisit;
  }
}

}  // namespace
}  // namespace gloop
