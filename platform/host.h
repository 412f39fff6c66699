#pragma once
// What a backend gives the engine besides hearing its events (events.h): the
// only engine header a backend needs. See platform/backend/README.md.
#include <string_view>

namespace gloop {

// Where the scenes' art is loaded (the renderer). The simulator has none, and
// there all art counts as ready.
class SceneArt {
 public:
  virtual ~SceneArt() = default;
  // Starts loading the art of a scene that is about to be shown.
  virtual void prepare(std::string_view scene) = 0;
  // All of that scene's art is in memory.
  virtual bool ready(std::string_view scene) const = 0;
};

// The backend's services the engine asks for.
class Host {
 public:
  virtual ~Host() = default;
  // Whether the network can be reached now; asked often, so cache it.
  virtual bool networkReachable() const = 0;
  // Hands a link to the system; false when nothing here can open it (no
  // browser, a blocked pop-up, a link refused), so the game can say so.
  virtual bool openLink(std::string_view url) = 0;
  SceneArt* sceneArt = nullptr;  // none: every scene's art is ready
  // Someone shows the game's log lines; when no one does, a script need not make them.
  bool logLines = true;
};

}  // namespace gloop
