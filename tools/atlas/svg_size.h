#pragma once
// Reads the width and height an SVG file declares on its root element, in CSS
// px (96 per inch). The game's art is sized in px: 100 px is one world unit.
#include <filesystem>
#include <string_view>

namespace gloop::atlas {

struct SvgSize {
  double width = 0;
  double height = 0;
};

// Throws std::runtime_error naming `name` when there is no root <svg> element
// or it lacks an absolute width and height.
SvgSize parseSvgSize(std::string_view text, std::string_view name);
SvgSize readSvgSize(const std::filesystem::path& path);

}  // namespace gloop::atlas
