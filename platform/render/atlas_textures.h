#pragma once
// The atlas pages on the GPU, each loaded only when a scene needs it. A page is
// decoded away from the frame (on its own thread on the desktop; on the page,
// which has no threads, one page between two frames) and uploaded on the GL
// thread. A page can be waited for, so nothing is ever drawn without its art,
// and a page no scene needs now gives its memory back.
#include <cstddef>
#include <functional>
#include <future>
#include <vector>

#include "platform/render/gpu.h"
#include "platform/render/image.h"

namespace gloop {

class AtlasTextures {
 public:
  // Reads page `page`'s pixels (premultiplied); may run on another thread.
  // Throws std::runtime_error naming the file.
  using Decode = std::function<Image(int page)>;

  explicit AtlasTextures(Gpu& gpu) : gpu_(gpu) {}
  ~AtlasTextures();
  AtlasTextures(const AtlasTextures&) = delete;
  AtlasTextures& operator=(const AtlasTextures&) = delete;

  // One texture per page, none loaded yet.
  void reset(std::size_t pages, Decode decode);
  // Pixels already in memory (tests, tools): the page is resident at once.
  void upload(int page, const Image& pixels);

  int texture(int page) const { return pages_.at(static_cast<std::size_t>(page)).texture; }
  std::size_t size() const { return pages_.size(); }

  // Starts loading the page (nothing when it is loading or loaded).
  void want(int page);
  // The page is on the GPU when this returns; waits for its decoding if it must.
  void ensure(int page);
  // Uploads what has finished decoding; without threads, decodes one wanted page first.
  void pump();
  // Frees the page's texture and forgets a decoding in flight.
  void release(int page);

  bool ready(int page) const;  // decoded or on the GPU
  bool resident(int page) const;
  std::size_t residentBytes() const;  // texture memory of the pages on the GPU

 private:
  enum class State { Absent, Wanted, Decoding, Decoded, Resident };
  struct Page {
    State state = State::Absent;
    int texture = 0;
    std::size_t bytes = 0;
    std::future<Image> job;
    Image pixels;
  };
  void finish(Page& p, int index);
  void put(Page& p, const Image& pixels);

  Gpu& gpu_;
  Decode decode_;
  std::vector<Page> pages_;
};

}  // namespace gloop
