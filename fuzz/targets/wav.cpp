// WAV sound files.
#include "platform/audio/wav.h"

#include <cstdlib>
#include <stdexcept>

#include "fuzz/targets/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    gloop::WavSound s = gloop::decodeWav(gloop::fuzz::bytes(data, size), "fuzz.wav");
    if (s.channels < 1 || s.channels > 2 || s.sampleRate <= 0 || s.samples.size() % s.channels != 0)
      std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
