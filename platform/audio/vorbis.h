#pragma once
// Decodes Ogg Vorbis (what the page ships to keep its download small) into the
// same 16-bit samples as a WAV file. A cut-short or damaged file is refused with
// a message that names the file and the fault.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/audio/wav.h"

namespace gloop {

// `name` is only used in error messages.
WavSound decodeVorbis(std::span<const std::uint8_t> bytes, const std::string& name);
WavSound loadVorbis(const std::filesystem::path& path);

}  // namespace gloop
