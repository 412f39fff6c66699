/*
 * Moves each atlas page through its states, from Absent to Resident, and keeps its texture id
 * throughout. With a Decode, want starts a job, or just marks the page where there are no threads,
 * and finish uploads the result. With a PageFetcher, want or stage starts a fetch, and pump or
 * tryEnsure uploads the page once it has arrived. reset picks the route and sets the number of
 * pages, so it comes before any call that takes a page number.
 */
#include "platform/render/atlas_textures.h"

#include <stdexcept>

namespace gloop {

namespace {
#if defined(__EMSCRIPTEN__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

// Uses wait(), not get(), so a failed decode cannot throw out of the destructor.
AtlasTextures::~AtlasTextures() {
  for (Page& p : pages_)
    if (p.job.valid()) p.job.wait();
}

void AtlasTextures::drop(Page& p) {
  if (!p.job.valid()) return;
  // A thread may not outlive what it fills; what it uploaded goes again.
  Loaded done;
  try {
    done = p.job.get();
  } catch (const std::exception&) {
    done = {};  // nobody waits for this page any more
  }
  // The page's state is still Decoding here, so the callers' own test for Resident does not free
  // the texture twice.
  if (done.onGpu > 0) gpu_.freeTexture(p.texture);
}

// Ids are carried over by index, even for textures just freed, so an id must remain usable with
// replaceTexture after freeTexture.
void AtlasTextures::reset(std::size_t pages, Decode decode) {
  for (Page& p : pages_) {
    drop(p);
    if (p.state == State::Resident) gpu_.freeTexture(p.texture);
  }
  decode_ = std::move(decode);
  fetcher_ = nullptr;
  std::vector<Page> fresh(pages);
  // Reuse the textures made before; make the missing ones as one clear pixel.
  for (std::size_t i = 0; i < pages; ++i)
    fresh[i].texture = i < pages_.size() ? pages_[i].texture : gpu_.createTexture(Image{1, 1, {0, 0, 0, 0}});
  pages_ = std::move(fresh);
}

void AtlasTextures::reset(std::size_t pages, PageFetcher& fetcher) {
  reset(pages, nullptr);
  // Set last, because the inner reset clears fetcher_.
  fetcher_ = &fetcher;
}

void AtlasTextures::put(Page& p, const Image& pixels) {
  gpu_.replaceTexture(p.texture, pixels);
  // Four bytes a pixel: 1024 x 1024 counts as 4194304.
  p.bytes = static_cast<std::size_t>(pixels.w) * static_cast<std::size_t>(pixels.h) * 4;
  p.state = State::Resident;
}

void AtlasTextures::upload(int page, const Image& pixels) {
  put(pages_.at(static_cast<std::size_t>(page)), pixels);
}

void AtlasTextures::want(int page) {
  Page& p = pages_.at(static_cast<std::size_t>(page));
  if (fetcher_) {
    if (p.state == State::Absent) fetcher_->fetch(page);
    // A staged page's fetch has already begun; it only changes state, which lets pump upload it.
    if (p.state == State::Absent || p.state == State::Staged) p.state = State::Fetching;
    return;
  }
  if (p.state != State::Absent || !decode_) return;
  if (kThreads) {
    p.job =
        std::async(std::launch::async, [decode = decode_, page, upload = gpu_.offThreadReplace(p.texture)] {
          Loaded done{decode(page), 0};
          // Where it can, this thread puts the pixels on the GPU itself and frees them
          // (freeing a page's worth of memory takes milliseconds too); else the GL thread does.
          if (upload && upload(done.pixels)) {
            done.onGpu =
                static_cast<std::size_t>(done.pixels.w) * static_cast<std::size_t>(done.pixels.h) * 4;
            done.pixels = Image{};
          }
          return done;
        });
    p.state = State::Decoding;
  } else {
    p.state = State::Wanted;
  }
}

// Falls through the steps in order, so one call takes a Wanted or Decoding page to Resident. get()
// blocks until the job is done and rethrows what the decode threw.
void AtlasTextures::finish(Page& p, int index) {
  if (p.state == State::Wanted) {
    p.pixels = decode_(index);
    p.state = State::Decoded;
  }
  if (p.state == State::Decoding) {
    Loaded done = p.job.get();
    if (done.onGpu > 0) {
      p.bytes = done.onGpu;
      p.state = State::Resident;
      return;
    }
    p.pixels = std::move(done.pixels);
    p.state = State::Decoded;
  }
  if (p.state == State::Decoded) {
    put(p, p.pixels);
    p.pixels = Image{};  // the GPU has its own copy now
  }
}

void AtlasTextures::stage(int page) {
  Page& p = pages_.at(static_cast<std::size_t>(page));
  if (!fetcher_) return want(page);
  if (p.state != State::Absent) return;
  fetcher_->fetch(page);
  p.state = State::Staged;
}

bool AtlasTextures::tryEnsure(int page) {
  if (!fetcher_) {
    ensure(page);
    return true;
  }
  Page& p = pages_.at(static_cast<std::size_t>(page));
  if (p.state == State::Resident) return true;
  // Comes before the question, so an absent page has its fetch started and a staged one is
  // promoted.
  want(page);
  if (!fetcher_->fetched(page)) return false;
  p.bytes = fetcher_->upload(page, p.texture);
  p.state = State::Resident;
  return true;
}

void AtlasTextures::ensure(int page) {
  Page& p = pages_.at(static_cast<std::size_t>(page));
  if (p.state == State::Resident) return;
  if (fetcher_) {
    if (!tryEnsure(page))
      throw std::logic_error("atlas page " + std::to_string(page) + " has not arrived yet");
    return;
  }
  if (!decode_) throw std::logic_error("atlas page " + std::to_string(page) + " has no pixels");
  want(page);
  finish(p, page);
}

void AtlasTextures::pump() {
  if (fetcher_) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      Page& p = pages_[i];
      const int index = static_cast<int>(i);
      // A staged page's failure is told now too, not only when it is first drawn.
      if ((p.state == State::Fetching || p.state == State::Staged) && fetcher_->fetched(index) &&
          p.state == State::Fetching) {
        p.bytes = fetcher_->upload(index, p.texture);
        p.state = State::Resident;
      }
    }
    return;
  }
  // Every finished job is uploaded, but at most one Wanted page is decoded per call, as that work
  // happens right here.
  bool decodedOne = false;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    Page& p = pages_[i];
    if (p.state == State::Decoding && p.job.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      finish(p, static_cast<int>(i));
    else if (p.state == State::Wanted && !decodedOne) {
      finish(p, static_cast<int>(i));
      decodedOne = true;
    }
  }
}

void AtlasTextures::release(int page) {
  Page& p = pages_.at(static_cast<std::size_t>(page));
  if (p.state == State::Absent) return;
  if (fetcher_) fetcher_->forget(page);
  // drop deals with a job in flight, the test below with a page already Resident; both must run
  // before the state is reset.
  drop(p);
  p.pixels = Image{};
  if (p.state == State::Resident) gpu_.freeTexture(p.texture);
  p.bytes = 0;
  p.state = State::Absent;
}

// Never blocks: a job is polled with a zero wait.
bool AtlasTextures::ready(int page) const {
  const Page& p = pages_.at(static_cast<std::size_t>(page));
  if (p.state == State::Decoding) return p.job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  if (p.state == State::Fetching || p.state == State::Staged) {
    try {
      return fetcher_->fetched(page);
    } catch (const std::runtime_error&) {
      return false;  // pump() tells the failure
    }
  }
  return p.state == State::Decoded || p.state == State::Resident;
}

bool AtlasTextures::resident(int page) const {
  return pages_.at(static_cast<std::size_t>(page)).state == State::Resident;
}

std::size_t AtlasTextures::residentBytes() const {
  std::size_t n = 0;
  for (const Page& p : pages_) n += p.state == State::Resident ? p.bytes : 0;
  return n;
}

}  // namespace gloop
