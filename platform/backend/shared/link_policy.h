#pragma once
// Links the game asks to open (the rating prompt's store page) are handed to
// the system only when they are well formed and of an allowed scheme. A store
// link ("market://details?id=PKG") becomes the store's web page, which a
// desktop or a browser can open.
#include <optional>
#include <string>
#include <string_view>

namespace gloop {

// The URL to open, or nothing when it is refused.
std::optional<std::string> linkToOpen(std::string_view url);

}  // namespace gloop
