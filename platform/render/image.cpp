#include "platform/render/image.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gloop {

std::uint32_t Image::pixel(int x, int y) const {
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4];
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void premultiply(Image& image) {
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    unsigned a = image.rgba[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      image.rgba[i + c] = static_cast<std::uint8_t>((image.rgba[i + c] * a + 127) / 255);
  }
}

namespace {
// No atlas page or shot is larger; a header that claims more is damaged, and
// decoding it would take gigabytes first.
constexpr int kMaxSide = 8192;

void checkSize(int ok, int w, int h, const std::string& path) {
  if (ok && (w > kMaxSide || h > kMaxSide))
    throw std::runtime_error("cannot read the image " + path + ": " + std::to_string(w) + "x" +
                             std::to_string(h) + " pixels, more than " + std::to_string(kMaxSide) +
                             " on a side");
}

Image premultiplied(stbi_uc* data, int w, int h, const std::string& path, bool multiply = true) {
  if (!data) {
    // stb_image gives no reason for some damaged files (a bad deflate block among them).
    const char* why = stbi_failure_reason();
    throw std::runtime_error("cannot read the image " + path + ": " + (why ? why : "damaged PNG data"));
  }
  Image img;
  img.w = w;
  img.h = h;
  img.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  if (multiply) premultiply(img);
  return img;
}

// stb_image makes room for a chunk's claimed length before it reads the chunk,
// so a damaged length would cost gigabytes: every chunk must lie in the file.
// Returns whether there is an empty IDAT chunk, which stb_image copies from a
// null buffer; such a chunk holds nothing.
bool checkChunks(std::span<const std::uint8_t> b, const std::string& path) {
  bool emptyData = false;
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin())) return false;
  for (std::size_t at = 8; at < b.size();) {
    if (b.size() - at < 12)
      throw std::runtime_error("cannot read the image " + path + ": cut short at byte " + std::to_string(at));
    const std::size_t len = (std::size_t{b[at]} << 24) | (std::size_t{b[at + 1]} << 16) |
                            (std::size_t{b[at + 2]} << 8) | b[at + 3];
    const std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
    if (len > b.size() - at - 12)
      throw std::runtime_error("cannot read the image " + path + ": its chunk at byte " + std::to_string(at) +
                               " claims " + std::to_string(len) + " bytes but only " +
                               std::to_string(b.size() - at - 12) + " remain");
    if (type == "IEND") break;
    emptyData = emptyData || (type == "IDAT" && len == 0);
    at += 12 + len;
  }
  return emptyData;
}

// Only called on bytes that checkChunks passed: every chunk up to IEND fits.
std::vector<std::uint8_t> withoutEmptyData(std::span<const std::uint8_t> b) {
  std::vector<std::uint8_t> out(b.begin(), b.begin() + 8);
  std::size_t at = 8;
  while (at < b.size()) {
    const std::size_t len = (std::size_t{b[at]} << 24) | (std::size_t{b[at + 1]} << 16) |
                            (std::size_t{b[at + 2]} << 8) | b[at + 3];
    const auto chunk = b.subspan(at, 12 + len);
    const bool end = std::equal(chunk.begin() + 4, chunk.begin() + 8, "IEND");
    if (len != 0 || !std::equal(chunk.begin() + 4, chunk.begin() + 8, "IDAT"))
      out.insert(out.end(), chunk.begin(), chunk.end());
    at += 12 + len;
    if (end) break;
  }
  out.insert(out.end(), b.begin() + static_cast<long>(std::min(at, b.size())), b.end());
  return out;
}
}  // namespace

namespace {
std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the image " + path + ": cannot open it");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read the image " + path + ": read error");
  return bytes;
}

Image decodePng(std::span<const std::uint8_t> bytes, const std::string& name, bool multiply) {
  int w = 0, h = 0, n = 0;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    throw std::runtime_error("cannot read the image " + name + ": too large");
  std::vector<std::uint8_t> cleaned;
  if (checkChunks(bytes, name)) {
    cleaned = withoutEmptyData(bytes);
    bytes = cleaned;
  }
  const int len = static_cast<int>(bytes.size());
  const int known = stbi_info_from_memory(bytes.data(), len, &w, &h, &n);
  checkSize(known, w, h, name);
  stbi_uc* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &n, 4);
  return premultiplied(data, w, h, name, multiply);
}
}  // namespace

Image loadPremultipliedPng(const std::string& path) { return decodePng(readFile(path), path, true); }
Image loadPngAsIs(const std::string& path) { return decodePng(readFile(path), path, false); }
Image decodePremultipliedPng(std::span<const std::uint8_t> bytes, const std::string& name) {
  return decodePng(bytes, name, true);
}

std::string shotPath(const std::string& dir, std::string_view name) {
  bool ok = !name.empty() && name.size() <= 100 && name[0] != '.';
  for (char c : name)
    ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                c == '-' || c == '.');
  if (!ok)
    throw std::runtime_error("bad shot name \"" + std::string(name) + "\": use letters, digits, _ - .");
  return dir + "/" + std::string(name) + ".png";
}

std::vector<std::uint8_t> encodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  auto append = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
    auto* d = static_cast<std::uint8_t*>(data);
    v->insert(v->end(), d, d + size);
  };
  if (!stbi_write_png_to_func(append, &out, image.w, image.h, 4, image.rgba.data(), image.w * 4))
    throw std::runtime_error("cannot encode a PNG image");
  return out;
}

void writePng(const std::string& path, const Image& image) {
  if (!stbi_write_png(path.c_str(), image.w, image.h, 4, image.rgba.data(), image.w * 4))
    throw std::runtime_error("cannot write the image " + path);
}

}  // namespace gloop
