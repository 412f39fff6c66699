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

namespace {
// SDL opens links on Linux through xdg-open, started in the background: when
// there is none, SDL still says it succeeded, so the game asks first.
bool desktopOpener() {
#ifdef __linux__
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::error_code ec;
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path opener = std::filesystem::path(dirs.substr(at, end - at)) / "xdg-open";
    if (end > at && std::filesystem::is_regular_file(opener, ec)) return true;
    at = end + 1;
  }
  return false;
#else
  return true;
#endif
}
}  // namespace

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

bool SdlHost::openLink(std::string_view url) {
  auto link = linkToOpen(url);
  if (!link) {
    std::cerr << "gloop: link refused: " << url << "\n";
    return false;
  }
  if (!desktopOpener()) {
    std::cerr << "gloop: nothing on this desktop opens links (no xdg-open): " << *link << "\n";
    return false;
  }
  // SDL hands the URL to the desktop's opener as one argument, without a shell.
  if (SDL_OpenURL(link->c_str()) != 0) {
    std::cerr << "gloop: cannot open " << *link << ": " << SDL_GetError() << "\n";
    return false;
  }
  return true;
}

void SdlHost::onCursorVisible(bool visible) {
  if (window_) window_->setCursorVisible(visible);
}

void SdlHost::onLog(std::string_view line) { std::cerr << "[log] " << line << "\n"; }
void SdlHost::onError(std::string_view text) { std::cerr << "gloop: error: " << text << "\n"; }

}  // namespace gloop
