// The page's Ogg decoding as a wasm module of its own, for bench/web_ogg/run.sh:
// with GLOOP_WITH_VORBIS it decodes through stb_vorbis as the game does;
// without, it is the same module less the decoder (its size is the floor).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#if GLOOP_WITH_VORBIS
#include "platform/audio/vorbis.h"
#endif

extern "C" {

// Frames decoded, or -1 when the file is refused.
EMSCRIPTEN_KEEPALIVE int decodeOgg(const std::uint8_t* bytes, int size) {
  try {
#if GLOOP_WITH_VORBIS
    return static_cast<int>(
        gloop::decodeVorbis(std::span(bytes, static_cast<std::size_t>(size)), "bench.ogg").frames());
#else
    if (size < 0) throw std::runtime_error(std::string("bench.ogg") + ": no decoder");
    return bytes ? 0 : -1;
#endif
  } catch (const std::runtime_error&) {
    return -1;
  }
}
}
