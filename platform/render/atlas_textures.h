#pragma once
// The atlas pages on the GPU, each loaded only when a scene needs it. A page is
// decoded away from the frame (on its own thread on the desktop; on the page,
// which has no threads, one page between two frames) and uploaded on the GL
// thread, or by the decoding thread itself where the Gpu can fill textures off
// the GL thread (the desktop's second context). A page can be waited for, so
// nothing is ever drawn without its art, and a page no scene needs now gives its
// memory back. On the page the browser fetches and decodes a page itself
// (PageFetcher): nothing can wait for that, so a frame whose art has not arrived
// yet is not drawn (tryEnsure).
#include <cstddef>
#include <functional>
#include <future>
#include <vector>

#include "platform/render/gpu.h"
#include "platform/render/image.h"

namespace gloop {

// Pages that the browser fetches and decodes, uploaded straight into their
// textures: nothing here waits.
class PageFetcher {
 public:
  virtual ~PageFetcher() = default;
  // Starts fetching and decoding the page; returns at once.
  virtual void fetch(int page) = 0;
  // The page is decoded and can be uploaded now. Throws std::runtime_error
  // naming the file when it could not be fetched or decoded.
  virtual bool fetched(int page) = 0;
  // Uploads a fetched page into the texture; returns its texture memory in bytes.
  virtual std::size_t upload(int page, int texture) = 0;
  // Drops the page's decoded pixels, or a fetch in flight.
  virtual void forget(int page) = 0;
  // Downloads the bytes of every page not fetched yet, one after another, for later.
  virtual void warmRest() {}
};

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
  // Pages the browser fetches (the page).
  void reset(std::size_t pages, PageFetcher& fetcher);
  // Pixels already in memory (tests, tools): the page is resident at once.
  void upload(int page, const Image& pixels);

  int texture(int page) const { return pages_.at(static_cast<std::size_t>(page)).texture; }
  std::size_t size() const { return pages_.size(); }

  // Starts loading the page (nothing when it is loading or loaded).
  void want(int page);
  // The page is on the GPU when this returns; waits for its decoding if it must.
  void ensure(int page);
  // The same where waiting is possible; with a fetcher, starts the fetch and says
  // whether the page is on the GPU now.
  bool tryEnsure(int page);
  // With a fetcher: fetches and decodes the page but uploads it only when it is
  // drawn (tryEnsure); elsewhere the same as want.
  void stage(int page);
  bool fetching() const { return fetcher_ != nullptr; }
  void warmRest() {
    if (fetcher_) fetcher_->warmRest();
  }
  // Uploads what has finished decoding; without threads, decodes one wanted page first.
  void pump();
  // Frees the page's texture and forgets a decoding in flight.
  void release(int page);

  bool ready(int page) const;  // decoded or on the GPU
  bool resident(int page) const;
  std::size_t residentBytes() const;  // texture memory of the pages on the GPU

 private:
  enum class State { Absent, Wanted, Decoding, Decoded, Resident, Fetching, Staged };
  struct Loaded {
    Image pixels;       // empty when the decoding thread put them on the GPU itself
    std::size_t onGpu;  // bytes it put there
  };
  struct Page {
    State state = State::Absent;
    int texture = 0;
    std::size_t bytes = 0;
    std::future<Loaded> job;
    Image pixels;
  };
  void finish(Page& p, int index);
  // Waits for a decoding in flight and forgets it, giving back what it put on the GPU.
  void drop(Page& p);
  void put(Page& p, const Image& pixels);

  Gpu& gpu_;
  Decode decode_;
  PageFetcher* fetcher_ = nullptr;
  std::vector<Page> pages_;
};

}  // namespace gloop
