#include "platform/backend/web/web_art.h"

#include <emscripten.h>

#include <stdexcept>

#include "platform/render/gl_gpu.h"

// EM_ASM blocks name their arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace gloop {

WebArt::WebArt(GlGpu& gpu, std::string base, const std::vector<AtlasPage>& pages, bool keepDecoded)
    : gpu_(gpu), pages_(pages) {
  std::string urls, s3tc, etc1;
  auto add = [&](std::string& list, const std::string& file) {
    list += (list.empty() ? "" : "\n") + (file.empty() ? std::string("-") : base + file);
  };
  for (const AtlasPage& p : pages_) {
    add(urls, p.file);
    add(s3tc, p.s3tc);
    add(etc1, p.etc1);
  }
  EM_ASM(
      {
        var list = function(text) {
          return UTF8ToString(text).split("\n").map(function(u) { return u == "-" ? "" : u; });
        };
        Module["gloopArt"]["setup"](list($0), $1 != 0, {"s3tc" : list($2), "etc1" : list($3)});
      },
      urls.c_str(), keepDecoded ? 1 : 0, s3tc.c_str(), etc1.c_str());
}

void WebArt::fetch(int page) {
  EM_ASM({ Module["gloopArt"]["fetch"]($0); }, page);
}

bool WebArt::fetched(int page) {
  const int state = EM_ASM_INT({ return Module["gloopArt"]["state"]($0); }, page);
  if (state == 2) {
    const int n = EM_ASM_INT({ return lengthBytesUTF8(Module["gloopArt"]["error"]($0)) + 1; }, page);
    std::string why(static_cast<std::size_t>(n), '\0');
    EM_ASM({ stringToUTF8(Module["gloopArt"]["error"]($0), $1, $2); }, page, why.data(), n);
    why.resize(static_cast<std::size_t>(n - 1));
    throw std::runtime_error("cannot load the art page " + why);
  }
  return state == 1;
}

std::size_t WebArt::upload(int page, int texture) {
  const AtlasPage& p = pages_.at(static_cast<std::size_t>(page));
  const int w = EM_ASM_INT({ return Module["gloopArt"]["width"]($0); }, page);
  const int h = EM_ASM_INT({ return Module["gloopArt"]["height"]($0); }, page);
  if (w != p.w || h != p.h)
    throw std::runtime_error("the art page " + p.file + " is " + std::to_string(w) + "x" + std::to_string(h) +
                             " pixels, atlas.json says " + std::to_string(p.w) + "x" + std::to_string(p.h));
  const auto bytes = static_cast<std::size_t>(
      EM_ASM_INT({ return Module["gloopArt"]["upload"]($0, $1); }, page, gpu_.glName(texture)));
  gpu_.markAlphaPlane(texture, EM_ASM_INT({ return Module["gloopArt"]["set"]() == "etc1"; }) != 0);
  return bytes;
}

void WebArt::forget(int page) {
  EM_ASM({ Module["gloopArt"]["forget"]($0); }, page);
}

void WebArt::warmRest() {
  EM_ASM({ Module["gloopArt"]["warmRest"](); });
}

void WebArt::fetchAll() {
  for (int k = 0; k < static_cast<int>(pages_.size()); ++k) fetch(k);
}

bool WebArt::allFetched() {
  bool all = true;
  for (int k = 0; k < static_cast<int>(pages_.size()); ++k) all = fetched(k) && all;
  return all;
}

}  // namespace gloop
