#pragma once
// The page's atlas pages: each a file of the site (art/NAME), fetched when a
// scene needs it, decoded by the browser (createImageBitmap, or an image
// element where there is none) and uploaded with texImage2D straight into its
// WebGL texture. The files hold premultiplied colour, taken as they are.
// Where the build made compressed pages and the browser takes them (S3TC,
// else ETC1), those are uploaded instead.
#include <string>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/render/atlas_textures.h"

namespace gloop {

class GlGpu;

class WebArt : public PageFetcher {
 public:
  // `base` is the pages' URL folder ("art/"). With `keepDecoded`, a page's
  // decoded image stays after its upload, so it can go up again at once (a
  // scenario, which plays without waiting, has every page fetched first).
  WebArt(GlGpu& gpu, std::string base, const std::vector<AtlasPage>& pages, bool keepDecoded);

  void fetch(int page) override;
  bool fetched(int page) override;
  std::size_t upload(int page, int texture) override;
  void forget(int page) override;
  void warmRest() override;

  // Fetches every page; then allFetched() turns true (or throws naming the file that failed).
  void fetchAll();
  bool allFetched();

 private:
  GlGpu& gpu_;
  std::vector<AtlasPage> pages_;
};

}  // namespace gloop
