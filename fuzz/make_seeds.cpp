// gloop-fuzz-seeds OUT SOURCE: writes each fuzz target's starting corpus and
// dictionary into OUT/<target>/ and OUT/<target>.dict, from the project's own
// files under SOURCE (scenes, scenarios, settings) and from small files made
// with the game's own writers (progress texts, WAV and PNG files, an atlas and
// a manifest). The Ogg seeds are made by the build with sox, beside these.
#include <lz4.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>

#include "game/register.h"
#include "platform/render/image.h"
#include "platform/script.h"
#include "platform/store/progress_format.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary, so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes missing parent folders first, so callers can name a target folder that does not exist yet.
// A failed open leaves the stream in a failed state, so the single test after the write catches
// that too, and main reports the exception.
void spit(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error(p.string() + ": cannot write");
}

// A missing folder gives an empty list. The sort is needed because directory iteration has no
// fixed order, and copyAll builds file names from the position in the list.
std::vector<fs::path> filesUnder(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Makes one line of a libFuzzer dictionary. Quotes and backslashes get a backslash and bytes
// outside printable ASCII become hex, so a newline is written as \x0A.
std::string dictEntry(const std::string& word) {
  std::string s = "\"";
  // Unsigned matters here: with a signed char, bytes from 0x80 up would be negative and print as
  // more than two hex digits.
  for (unsigned char c : word) {
    if (c == '"' || c == '\\')
      s += std::string("\\") + static_cast<char>(c);
    else if (c < 0x20 || c >= 0x7f) {
      // Four characters such as \x0A and the closing zero fill this exactly.
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      s += buf;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s + "\"\n";
}

void writeDict(const fs::path& p, const std::set<std::string>& words) {
  std::string text;
  // Empty words and words over 64 bytes are left out. The set is already sorted and free of
  // duplicates, so the same words give the same file.
  for (const auto& w : words)
    if (!w.empty() && w.size() <= 64) text += dictEntry(w);
  spit(p, text);
}

// Every "quoted" text of the files: keys, script types, object names.
std::set<std::string> quoted(const std::vector<fs::path>& files) {
  std::set<std::string> out;
  // Matches 1 to 40 characters with no quote or backslash among them. The quotes are put back on
  // the captured text, so a key is stored as it stands in JSON.
  static const std::regex q("\"([^\"\\\\]{1,40})\"");
  for (const auto& f : files) {
    // The match iterator points into this string, so it has to stay alive for the whole inner
    // loop.
    std::string t = slurp(f);
    for (std::sregex_iterator it(t.begin(), t.end(), q), end; it != end; ++it)
      out.insert("\"" + (*it)[1].str() + "\"");
  }
  return out;
}

// The first word of every line (scenario commands) and '#' expectation marks.
std::set<std::string> lineWords(const std::vector<fs::path>& files) {
  std::set<std::string> out;
  for (const auto& f : files) {
    std::istringstream in(slurp(f));
    for (std::string l; std::getline(in, l);) {
      std::istringstream w(l);
      std::string first;
      // A blank line has no first word and adds nothing, and words over 16 characters are skipped.
      // The space added at the end keeps the command apart from its argument.
      if (w >> first && first.size() <= 16) out.insert(first + " ");
    }
  }
  return out;
}

// The number in front keeps files of the same name apart: the two settings files become
// 0-settings.json and 1-settings.json. Existing copies are overwritten, so the tool can run again
// into the same folder; a source that is missing throws.
void copyAll(const std::vector<fs::path>& files, const fs::path& to) {
  fs::create_directories(to);
  int i = 0;
  for (const auto& f : files)
    fs::copy_file(f, to / (std::to_string(i++) + "-" + f.filename().string()),
                  fs::copy_options::overwrite_existing);
}

// Builds an uncompressed PCM file: a 44-byte header and then the samples. Numbers are pushed low
// byte first, whatever the machine's own byte order. One channel of 16 bits with 40 frames at
// 22050 gives 80 data bytes, a byte rate of 44100 and a frame size of 2.
std::vector<std::uint8_t> wavBytes(int channels, int rate, int bits, int frames) {
  std::vector<std::uint8_t> b;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * bits / 8);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // This size leaves out the first 8 bytes of the file: 44 - 8 = 36 header bytes remain, so 80
  // data bytes give 116.
  put32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(16);
  put16(1);
  put16(static_cast<std::uint16_t>(channels));
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate * channels * bits / 8));
  put16(static_cast<std::uint16_t>(channels * bits / 8));
  put16(static_cast<std::uint16_t>(bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(data);
  // A fixed pattern instead of random samples, so each run writes the same bytes: 0, 37, 74 and so
  // on, wrapping at 256.
  for (std::uint32_t i = 0; i < data; ++i) b.push_back(static_cast<std::uint8_t>((i * 37) & 0xff));
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gloop-fuzz-seeds OUT SOURCE\n";
    return 2;
  }
  try {
    const fs::path out = argv[1], src = argv[2];

    // Scenes: the game's and the demo's, with every script type, field and method as words.
    auto scenes = filesUnder(src / "assets/scenes", ".json");
    // Added after the game's sorted scenes, so the demo's files take the higher numbers in
    // copyAll.
    for (const auto& f : filesUnder(src / "assets/demo/scenes", ".json")) scenes.push_back(f);
    copyAll(scenes, out / "scene");
    std::set<std::string> sceneWords = quoted(scenes);
    gloop::ScriptRegistry scripts;
    gloop::registerGame(scripts);
    for (const auto& [type, info] : scripts.all()) {
      // The quotes are part of the word, as type and field names stand in JSON, and dictEntry
      // escapes them. Method names go in without quotes.
      sceneWords.insert("\"" + type + "\"");
      for (const auto& [name, f] : info->fields) sceneWords.insert("\"" + name + "\"");
      for (const auto& [name, m] : info->methods) sceneWords.insert(name);
    }
    writeDict(out / "scene.dict", sceneWords);

    auto scenarios = filesUnder(src / "tests/scenarios", ".scenario");
    for (const auto& f : filesUnder(src / "assets/demo", ".scenario")) scenarios.push_back(f);
    copyAll(scenarios, out / "scenario");
    // The same scenarios seed two targets, but each gets its own dictionary: line commands for
    // one, quoted texts and expectation marks for the other.
    copyAll(scenarios, out / "expectations");
    writeDict(out / "scenario.dict", lineWords(scenarios));
    auto expectWords = quoted(scenarios);
    for (const char* w : {"#> ", "#! ", "#status ", "#assets ", "#store-file"}) expectWords.insert(w);
    writeDict(out / "expectations.dict", expectWords);

    // Named directly and not searched for, so if either file is missing the copy throws and the
    // run ends with 1, whereas a missing scene folder only adds nothing.
    std::vector<fs::path> settings{src / "assets/settings.json", src / "assets/demo/settings.json"};
    copyAll(settings, out / "settings");
    writeDict(out / "settings.dict", quoted(settings));

    // Progress texts as the store writes them.
    using Values = gloop::progress_format::Values;
    int n = 0;
    for (const Values& v :
         {Values{}, Values{{"level", 3}}, Values{{"level", 4}, {"rated", 1}, {"x.y-z_", -7}}}) {
      // The first byte is made with a count, because a zero byte in a plain literal would end the
      // text. raw-n is byte 0 and then the full encoded text.
      spit(out / "store" / ("raw-" + std::to_string(n)),
           std::string(1, '\0') + gloop::progress_format::encode(v));
      std::string body = gloop::progress_format::encode(v);
      // Cuts the text at the last checksum mark. Searching from the end means that the same word
      // earlier in the text would not be taken for it.
      body = body.substr(0, body.rfind("fnv1a64 "));
      // body-n is byte 1 and then the shortened text. n goes up only here, so both seeds of one
      // value set share a number.
      spit(out / "store" / ("body-" + std::to_string(n++)), std::string(1, '\1') + body);
    }
    writeDict(out / "store.dict",
              {"gloop-progress 1\n", "fnv1a64 ", "level ", "rated ", "2147483647", "-2147483648"});

    // WAV: each shape the decoder reads.
    for (int ch : {1, 2})
      for (int bits : {8, 16}) {
        // Forty frames keep the seeds small: from 40 data bytes for one channel of 8 bits to 160
        // for two channels of 16.
        auto b = wavBytes(ch, 22050, bits, 40);
        spit(out / "wav" / ("pcm-" + std::to_string(ch) + "-" + std::to_string(bits) + ".wav"),
             std::string(b.begin(), b.end()));
      }
    writeDict(out / "wav.dict",
              {"RIFF", "WAVE", "fmt ", "data", "LIST", std::string("\x01\x00", 2), "\xfe\xff"});

    // PNG: small pages in the colour types stb_image reads.
    for (int size : {1, 7, 16}) {
      gloop::Image img;
      img.w = size;
      // One more than the width, so the pages are never square: size 7 gives 7 by 8 pixels and 224
      // bytes.
      img.h = size + 1;
      img.rgba.resize(static_cast<std::size_t>(img.w * img.h * 4));
      for (std::size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<std::uint8_t>(i * 29);
      auto png = gloop::encodePng(img);
      spit(out / "png" / ("page-" + std::to_string(size) + ".png"), std::string(png.begin(), png.end()));
    }
    writeDict(out / "png.dict", {"\x89PNG\r\n\x1a\n", "IHDR", "IDAT", "IEND", "PLTE", "tRNS", "CgBI"});

    // LZ4 pages: the desktop's "GLZ4" header and one block, plain and patterned.
    for (int size : {1, 9, 32}) {
      std::string pixels(static_cast<std::size_t>(size * size * 4), '\0');
      // Each value fills 64 bytes, or 16 pixels, so the larger pages have runs that LZ4 can
      // shorten. Size 1 has only 4 bytes, all zero.
      for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>((i / 64) * 37);
      // Starts at LZ4's largest possible result, so compression cannot run out of room, and is
      // then cut to the length that was really written.
      std::string block(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(pixels.size()))), '\0');
      block.resize(static_cast<std::size_t>(LZ4_compress_default(
          pixels.data(), block.data(), static_cast<int>(pixels.size()), static_cast<int>(block.size()))));
      std::string page = "GLZ4";
      // Width and height are the same here, and each is written as four bytes, low byte first: 9
      // becomes 09 00 00 00. With the mark in front, the header takes 12 bytes.
      for (int v : {size, size})
        for (int s = 0; s < 32; s += 8) page += static_cast<char>((v >> s) & 0xff);
      spit(out / "lz4" / ("page-" + std::to_string(size) + ".lz4"), page + block);
    }
    // Words that hold zero bytes are given with their length, as they would otherwise end at the
    // first zero.
    writeDict(out / "lz4.dict",
              {"GLZ4", std::string("\x00\x40\x00\x00", 4), std::string("\xff\xff\xff\xff", 4)});

    // An atlas and the manifest made from it, the shapes gloop-atlas and gloop-manifest write.
    spit(
        out / "atlas_json" / "atlas.json",
        R"({"pixelsPerUnit": 150, "pages": [{"file": "atlas.png", "w": 64, "h": 32}, {"file": "atlas-1.png", "w": 16, "h": 16}],)"
        R"( "images": {"a": {"page": 0, "x": 0, "y": 0, "w": 32, "h": 32, "units": [0.2, 0.2]},)"
        R"( "b": {"page": 1, "x": 4, "y": 2, "w": 12, "h": 14, "units": [0.08, 0.09]}}})");
    writeDict(out / "atlas_json.dict",
              {"\"pages\"", "\"images\"", "\"file\"", "\"page\"", "\"units\"", "\"pixelsPerUnit\"", "\"x\"",
               "\"y\"", "\"w\"", "\"h\"", "2147483647"});
    // Images are an object keyed by name here. The next seed gives them as a list, where an entry
    // is a bare name or an object with its own name.
    spit(out / "manifest" / "manifest.json",
         R"({"images": {"a": {"units": [0.2, 0.2]}, "b": {"units": [1, 2]}}, "sounds": ["touch", "pop"]})");
    spit(out / "manifest" / "lists.json",
         R"({"images": ["a", {"name": "b", "units": [1, 1]}], "sounds": [{"name": "c"}]})");
    writeDict(out / "manifest.dict", {"\"images\"", "\"sounds\"", "\"units\"", "\"name\""});
    writeDict(out / "ogg.dict", {"OggS", "\x01vorbis", "\x03vorbis", "\x05vorbis"});
    return 0;
  } catch (const std::exception& e) {
    // Failed writes and file system errors both end up here. Files written before the failure stay
    // in OUT.
    std::cerr << "gloop-fuzz-seeds: " << e.what() << "\n";
    return 1;
  }
}
