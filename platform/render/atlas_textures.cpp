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

AtlasTextures::~AtlasTextures() {
  for (Page& p : pages_)
    if (p.job.valid()) p.job.wait();
}

void AtlasTextures::reset(std::size_t pages, Decode decode) {
  for (Page& p : pages_) {
    if (p.job.valid()) p.job.wait();
    if (p.state == State::Resident) gpu_.freeTexture(p.texture);
  }
  decode_ = std::move(decode);
  std::vector<Page> fresh(pages);
  // Reuse the textures made before; make the missing ones as one clear pixel.
  for (std::size_t i = 0; i < pages; ++i)
    fresh[i].texture = i < pages_.size() ? pages_[i].texture : gpu_.createTexture(Image{1, 1, {0, 0, 0, 0}});
  pages_ = std::move(fresh);
}

void AtlasTextures::put(Page& p, const Image& pixels) {
  gpu_.replaceTexture(p.texture, pixels);
  p.bytes = static_cast<std::size_t>(pixels.w) * static_cast<std::size_t>(pixels.h) * 4;
  p.state = State::Resident;
}

void AtlasTextures::upload(int page, const Image& pixels) {
  put(pages_.at(static_cast<std::size_t>(page)), pixels);
}

void AtlasTextures::want(int page) {
  Page& p = pages_.at(static_cast<std::size_t>(page));
  if (p.state != State::Absent || !decode_) return;
  if (kThreads) {
    p.job = std::async(std::launch::async, decode_, page);
    p.state = State::Decoding;
  } else {
    p.state = State::Wanted;
  }
}

void AtlasTextures::finish(Page& p, int index) {
  if (p.state == State::Wanted) {
    p.pixels = decode_(index);
    p.state = State::Decoded;
  }
  if (p.state == State::Decoding) {
    p.pixels = p.job.get();
    p.state = State::Decoded;
  }
  if (p.state == State::Decoded) {
    put(p, p.pixels);
    p.pixels = Image{};  // the GPU has its own copy now
  }
}

void AtlasTextures::ensure(int page) {
  Page& p = pages_.at(static_cast<std::size_t>(page));
  if (p.state == State::Resident) return;
  if (!decode_) throw std::logic_error("atlas page " + std::to_string(page) + " has no pixels");
  want(page);
  finish(p, page);
}

void AtlasTextures::pump() {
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
  if (p.job.valid()) p.job.wait();  // a thread may not outlive what it fills
  p.job = {};
  p.pixels = Image{};
  if (p.state == State::Resident) gpu_.freeTexture(p.texture);
  p.bytes = 0;
  p.state = State::Absent;
}

bool AtlasTextures::ready(int page) const {
  const Page& p = pages_.at(static_cast<std::size_t>(page));
  if (p.state == State::Decoding) return p.job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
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
