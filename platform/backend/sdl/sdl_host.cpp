#include "platform/backend/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/backend/sdl/sdl_window.h"
#include "platform/backend/shared/link_policy.h"

namespace gloop {

bool SdlHost::networkReachable() const {
  if (const char* off = std::getenv("GLOOP_OFFLINE"); off && std::string(off) == "1") return false;
  auto now = std::chrono::steady_clock::now();
  if (everChecked_ && now - checked_ < std::chrono::seconds(2)) return reachable_;
  everChecked_ = true;
  checked_ = now;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path net = "/sys/class/net";
  if (!fs::is_directory(net, ec)) return reachable_ = true;  // nothing to ask: assume online
  bool up = false;
  for (const auto& entry : fs::directory_iterator(net, ec)) {
    if (entry.path().filename() == "lo") continue;
    std::ifstream state(entry.path() / "operstate");
    std::string s;
    state >> s;
    up = up || s == "up";
  }
  return reachable_ = up;
}

void SdlHost::onOpen(std::string_view url) {
  auto link = linkToOpen(url);
  if (!link) {
    std::cerr << "gloop: link refused: " << url << "\n";
    return;
  }
  // SDL hands the URL to the desktop's opener as one argument, without a shell.
  if (SDL_OpenURL(link->c_str()) != 0)
    std::cerr << "gloop: cannot open " << *link << ": " << SDL_GetError() << "\n";
}

void SdlHost::onCursorVisible(bool visible) {
  if (window_) window_->setCursorVisible(visible);
}

void SdlHost::onLog(std::string_view line) { std::cerr << "[log] " << line << "\n"; }
void SdlHost::onError(std::string_view text) { std::cerr << "gloop: error: " << text << "\n"; }

}  // namespace gloop
