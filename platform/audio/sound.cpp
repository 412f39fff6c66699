#include "platform/audio/sound.h"

#include <stdexcept>
#include <system_error>

#include "platform/audio/vorbis.h"

namespace gloop {

WavSound loadSound(const std::filesystem::path& path) {
  const auto ext = path.extension();
  if (ext == ".wav") return loadWav(path);
  if (ext == ".ogg") return loadVorbis(path);
  throw std::runtime_error(path.string() + ": not a sound file the game reads (only .wav and .ogg)");
}

std::filesystem::path soundFile(const std::filesystem::path& dir, const std::string& name) {
  std::error_code ec;
  auto ogg = dir / (name + ".ogg");
  if (std::filesystem::exists(ogg, ec)) return ogg;
  return dir / (name + ".wav");
}

}  // namespace gloop
