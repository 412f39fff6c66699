#pragma once
// One door to the game's sound files, whichever format the build shipped:
// NAME.ogg on the page, NAME.wav on the desktop.
#include <filesystem>
#include <string>

#include "platform/audio/wav.h"

namespace gloop {

// Decodes by extension: .wav or .ogg. Anything else is refused, naming the file.
WavSound loadSound(const std::filesystem::path& path);

// DIR/NAME.ogg if it exists, else DIR/NAME.wav (which may not exist: loading it
// then reports the missing file).
std::filesystem::path soundFile(const std::filesystem::path& dir, const std::string& name);

}  // namespace gloop
