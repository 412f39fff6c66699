/*
 * Turns the text of atlas.json into an Atlas: pages, images with texture coordinates, and page
 * lists per scene. Atlas::load reads the file and hands it to Atlas::parse, which runs a Reader
 * over the text once. The Reader gathers image records without reporting faults in them; parse
 * then checks everything and throws std::runtime_error at the first fault. Pages come first,
 * because an image's coordinates are divided by its page's size and the scene lists are checked
 * against the page count.
 */
#include "platform/render/atlas.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/whole_file.h"

namespace gloop {

namespace {

using nlohmann::json;

[[noreturn]] void notAnInt(const std::string& where, const char* key) {
  throw std::runtime_error(where + ": \"" + key + "\" must be an integer that fits in an int");
}

// Unsigned is asked first because nlohmann's is_number_integer() is true for unsigned numbers too.
// 3000000000 arrives as unsigned and is refused for exceeding INT_MAX; 2.0 is a float and is
// refused as well.
int intField(const json& j, const char* key, const std::string& where) {
  const bool ok = j.contains(key) && (j[key].is_number_unsigned()  ? j[key].get<std::uint64_t>() <= INT_MAX
                                      : j[key].is_number_integer() ? j[key].get<std::int64_t>() >= INT_MIN &&
                                                                         j[key].get<std::int64_t>() <= INT_MAX
                                                                   : false);
  if (!ok) notAnInt(where, key);
  return j[key].get<int>();
}

// Turns a pixel rectangle into fractions of the page: x 64 and w 32 on a page 256 wide give u0
// 0.25 and u1 0.375. The page's size must not be zero, which parse checks before it adds a page.
AtlasImage imageOn(const AtlasPage& p, int page, int x, int y, int w, int h, Vec2 units) {
  AtlasImage img;
  img.page = page;
  img.u0 = static_cast<float>(x) / static_cast<float>(p.w);
  img.v0 = static_cast<float>(y) / static_cast<float>(p.h);
  img.u1 = static_cast<float>(x + w) / static_cast<float>(p.w);
  img.v1 = static_cast<float>(y + h) / static_cast<float>(p.h);
  img.units = units;
  return img;
}

// A value where an integer belongs, as far as the checks look at it.
struct IntSlot {
  // Says which member holds the number: u for Unsigned, i for Signed, neither for the rest.
  enum class Kind : std::uint8_t { Absent, Unsigned, Signed, Other } kind = Kind::Absent;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  // Applies the same limits as intField. Absent and Other both fail, so a missing key and a wrong
  // type give the same message.
  bool fits() const {
    return kind == Kind::Unsigned ? u <= INT_MAX : kind == Kind::Signed && i >= INT_MIN && i <= INT_MAX;
  }
  // Meaningful only after fits() has said yes; otherwise the cast could cut the number.
  int value() const { return kind == Kind::Unsigned ? static_cast<int>(u) : static_cast<int>(i); }
};

// The order is shared: fieldOf returns an index into this list, ImageEntry::ints is filled by it,
// and parse unpacks v[0] to v[4] as page, x, y, w, h.
constexpr const char* kIntKeys[] = {"page", "x", "y", "w", "h"};
// One past the last index of kIntKeys, so field_ can name "units" beside the integer keys.
constexpr int kUnits = 5;

// One entry of "images" as read.
struct ImageEntry {
  std::string name;
  // Stays false when the entry's value is a number, a text or a list; parse reports that later.
  bool object = false;
  IntSlot ints[5];  // kIntKeys
  enum class Units : std::uint8_t { Absent, Pair, Bad } units = Units::Absent;
  double uw = 0, uh = 0;
};

// atlas.json in one pass (nlohmann's SAX). "images", nearly all of the file, goes
// straight into ImageEntry records, without a JSON tree of hundreds of small
// objects to build, search and free; the rest is small and kept as JSON. As in any
// JSON object, of a key given twice the last counts.
class Reader {
 public:
  // Holds all but an "images" object, whose key never appears here; hence parse asks imagesObject
  // instead of doc.contains.
  json doc;
  bool imagesObject = false;
  std::vector<ImageEntry> images;

  // Each scalar callback gives leaf every form its value may need: a slot for an image's integer,
  // a number for "units", and a function that builds the JSON. That function runs only for values
  // kept in doc, so the others cost no JSON object.
  bool null() {
    return leaf({IntSlot::Kind::Other}, false, 0, [] { return json(); });
  }
  bool boolean(bool b) {
    return leaf({IntSlot::Kind::Other}, false, 0, [b] { return json(b); });
  }
  bool number_integer(std::int64_t v) {
    return leaf({IntSlot::Kind::Signed, 0, v}, true, static_cast<double>(v), [v] { return json(v); });
  }
  bool number_unsigned(std::uint64_t v) {
    return leaf({IntSlot::Kind::Unsigned, v, 0}, true, static_cast<double>(v), [v] { return json(v); });
  }
  bool number_float(double v, const std::string&) {
    return leaf({IntSlot::Kind::Other}, true, v, [v] { return json(v); });
  }
  bool string(std::string& v) {
    return leaf({IntSlot::Kind::Other}, false, 0, [&v] { return json(std::move(v)); });
  }
  bool binary(json::binary_t&) {
    return leaf({IntSlot::Kind::Other}, false, 0, [] { return json(); });
  }

  // Each key of "images" starts a new record, even a repeated name; parse sorts out the
  // duplicates.
  bool key(std::string& k) {
    if (skip_) return true;
    if (in_ == In::Dom)
      key_ = std::move(k);
    else if (in_ == In::Images)
      images.emplace_back().name = std::move(k);
    else if (in_ == In::Image)
      field_ = fieldOf(k);
    return true;
  }

  // Inside a skipped value only the depth is counted. For an image with "x": {"a": [1]}, skip_
  // goes to 1 at the brace, 2 at the bracket, and back to 0 when both have closed.
  bool start_object(std::size_t) {
    if (skip_) return ++skip_, true;
    switch (in_) {
      case In::Dom:
        if (atImages()) {
          imagesObject = true;
          // Drops the records of an earlier "images", so the last one counts.
          images.clear();
          in_ = In::Images;
        } else {
          open_.push_back(put(json::object()));
        }
        break;
      case In::Images:
        images.back().object = true;
        in_ = In::Image;
        break;
      case In::Image:
        // An object is never a valid field, so the slot is marked before its contents are skipped.
        setField({IntSlot::Kind::Other});
        skip_ = 1;
        break;
      case In::Units:
        unit(false, 0);
        skip_ = 1;
        break;
    }
    return true;
  }

  bool start_array(std::size_t) {
    if (skip_) return ++skip_, true;
    switch (in_) {
      case In::Dom:
        if (atImages()) {
          // A list replaces any earlier "images" object and makes parse refuse the file; it is
          // still read into doc like any other value.
          imagesObject = false;
          images.clear();
        }
        open_.push_back(put(json::array()));
        break;
      case In::Images:
        skip_ = 1;  // the entry is not an object
        break;
      case In::Image:
        if (field_ == kUnits) {
          in_ = In::Units;
          unitCount_ = 0;
          unitsBad_ = false;
        } else {
          setField({IntSlot::Kind::Other});
          skip_ = 1;
        }
        break;
      case In::Units:
        unit(false, 0);
        skip_ = 1;
        break;
    }
    return true;
  }

  bool end_object() { return end(); }
  bool end_array() { return end(); }

  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    // Leaves sax_parse as nlohmann's own exception type, which parse catches and rewords with the
    // source's name.
    throw e;
  }

 private:
  enum class In { Dom, Images, Image, Units };

  // True just for a key of the outermost object, so a scene named "images" inside "scenes" is read
  // normally. The is_object() test matters when the root is a list, since key_ may then be left
  // over from an object inside it.
  bool atImages() const { return open_.size() == 1 && open_.back()->is_object() && key_ == "images"; }

  static int fieldOf(std::string_view k) {
    for (int i = 0; i < 5; ++i)
      if (k == kIntKeys[i]) return i;
    return k == "units" ? kUnits : -1;
  }

  void setField(IntSlot slot) {
    ImageEntry& e = images.back();
    if (field_ >= 0 && field_ < kUnits)
      e.ints[field_] = slot;
    else if (field_ == kUnits)
      e.units = ImageEntry::Units::Bad;
  }

  // Values past the second are counted but not kept: [1, 2, 3] ends with a count of 3, which end()
  // turns into Bad.
  void unit(bool isNumber, double v) {
    if (!isNumber) unitsBad_ = true;
    if (unitCount_ == 0) images.back().uw = v;
    if (unitCount_ == 1) images.back().uh = v;
    ++unitCount_;
  }

  template <class Make>
  bool leaf(IntSlot slot, bool isNumber, double number, Make make) {
    if (skip_) return true;
    switch (in_) {
      case In::Dom:
        if (atImages()) {
          imagesObject = false;
          images.clear();
        }
        put(make());
        break;
      case In::Images:
        break;  // the entry is not an object
      case In::Image:
        setField(slot);
        break;
      case In::Units:
        unit(isNumber, number);
        break;
    }
    return true;
  }

  // Closes whatever the matching start call opened. Only Dom containers were pushed on open_, so
  // the other states just step back one level.
  bool end() {
    if (skip_) return --skip_, true;
    switch (in_) {
      case In::Dom:
        open_.pop_back();
        break;
      case In::Images:
        in_ = In::Dom;
        break;
      case In::Image:
        in_ = In::Images;
        break;
      case In::Units:
        images.back().units =
            unitCount_ == 2 && !unitsBad_ ? ImageEntry::Units::Pair : ImageEntry::Units::Bad;
        in_ = In::Image;
        break;
    }
    return true;
  }

  // Places a value in the innermost open container, or as the root, and returns where it now
  // lives. The pointers in open_ stay valid because a parent gets no new element while one of its
  // children is open.
  json* put(json&& v) {
    if (open_.empty()) {
      doc = std::move(v);
      return &doc;
    }
    json& top = *open_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    json& slot = top[key_];
    slot = std::move(v);
    return &slot;
  }

  In in_ = In::Dom;
  std::vector<json*> open_;  // the containers of doc being read
  std::string key_;
  int skip_ = 0;    // > 0: this deep in a value no check looks into
  int field_ = -1;  // in an image: kIntKeys' index, kUnits or -1 for a key no one reads
  int unitCount_ = 0;
  bool unitsBad_ = false;
};

}  // namespace

// A page number out of range, negative ones included, makes at() throw std::out_of_range. An image
// of the same name is replaced. The rectangle is taken as given, so the caller must keep it on the
// page.
void Atlas::addImage(std::string name, int page, int x, int y, int w, int h, Vec2 units) {
  images_[std::move(name)] = imageOn(pages_.at(static_cast<std::size_t>(page)), page, x, y, w, h, units);
}

Atlas Atlas::parse(std::string_view text, const std::string& source) {
  Reader reader;
  try {
    json::sax_parse(text, &reader);
  } catch (const json::exception& e) {
    throw std::runtime_error(source + ": not JSON: " + e.what());
  }
  const json& doc = reader.doc;
  if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array() || !reader.imagesObject)
    throw std::runtime_error(source + ": needs \"pages\" (a list) and \"images\" (an object)");
  Atlas atlas;
  // The type is checked first because value() would throw nlohmann's own type error, which does
  // not name the source.
  if (doc.contains("pixelsPerUnit") && !doc["pixelsPerUnit"].is_number())
    throw std::runtime_error(source + ": \"pixelsPerUnit\" must be a number");
  double ppu = doc.value("pixelsPerUnit", 100.0);
  if (!(ppu > 0)) throw std::runtime_error(source + ": \"pixelsPerUnit\" must be positive");
  if (doc.contains("premultiplied") && !doc["premultiplied"].is_boolean())
    throw std::runtime_error(source + ": \"premultiplied\" must be true or false");
  const bool premultiplied = doc.value("premultiplied", false);
  for (std::size_t i = 0; i < doc["pages"].size(); ++i) {
    const auto& p = doc["pages"][i];
    std::string where = source + ": page " + std::to_string(i);
    if (!p.is_object() || !p.contains("file") || !p["file"].is_string())
      throw std::runtime_error(where + ": \"file\" must be a text");
    AtlasPage page{p["file"].get<std::string>(),
                   intField(p, "w", where),
                   intField(p, "h", where),
                   premultiplied,
                   "",
                   ""};
    for (auto [key, twin] : {std::pair{"s3tc", &page.s3tc}, std::pair{"etc1", &page.etc1}})
      if (p.contains(key)) {
        if (!p[key].is_string() || p[key].get<std::string>().empty())
          throw std::runtime_error(where + ": \"" + key + "\" must be a file name");
        *twin = p[key].get<std::string>();
      }
    if (page.w <= 0 || page.h <= 0) throw std::runtime_error(where + ": size must be positive");
    // Page files sit beside atlas.json; a name that could leave that folder is refused.
    auto badName = [](const std::string& f) {
      // The leading dot also covers "." and "..".
      return f.find('/') != std::string::npos || f.find('\\') != std::string::npos || f[0] == '.';
    };
    if (page.file.empty() || badName(page.file))
      throw std::runtime_error(where + ": bad file name \"" + page.file + "\"");
    for (const std::string* twin : {&page.s3tc, &page.etc1})
      if (!twin->empty() && badName(*twin))
        throw std::runtime_error(where + ": bad file name \"" + *twin + "\"");
    atlas.addPage(std::move(page));
  }
  // In the order of a JSON object's keys, as the checks always went; of a name
  // given twice the last counts.
  std::vector<ImageEntry>& images = reader.images;
  auto byName = [](const ImageEntry& a, const ImageEntry& b) { return a.name < b.name; };
  // The atlas tool writes them in that order already.
  if (!std::is_sorted(images.begin(), images.end(), byName))
    std::stable_sort(images.begin(), images.end(), byName);
  for (std::size_t i = 0; i < images.size(); ++i) {
    ImageEntry& img = images[i];
    // An earlier duplicate is passed over before any check, so a fault in it is not reported.
    if (i + 1 < images.size() && images[i + 1].name == img.name) continue;
    // Builds the text only when something is thrown. It reads img.name, so it must not be called
    // after the name is moved out below.
    auto where = [&] { return source + ": image \"" + img.name + "\""; };
    if (!img.object) throw std::runtime_error(where() + ": must be an object");
    int v[5];
    for (int k = 0; k < 5; ++k) {
      if (!img.ints[k].fits()) notAnInt(where(), kIntKeys[k]);
      v[k] = img.ints[k].value();
    }
    const int page = v[0], x = v[1], y = v[2], w = v[3], h = v[4];
    if (page < 0 || page >= static_cast<int>(atlas.pages().size()))
      throw std::runtime_error(where() + ": no page " + std::to_string(page));
    const AtlasPage& p = atlas.pages()[static_cast<std::size_t>(page)];
    // Compares w with p.w - x because x + w could overflow: with both at 2000000000 on a page 1024
    // wide, the difference is simply negative and the image is refused.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || w > p.w - x || h > p.h - y)
      throw std::runtime_error(where() + ": rectangle lies outside its page");
    // Without "units" the size follows from the pixels: 50 x 30 at 100 pixels per unit is 0.5 x
    // 0.3.
    Vec2 units{w / ppu, h / ppu};
    if (img.units == ImageEntry::Units::Bad) throw std::runtime_error(where() + ": \"units\" must be [w, h]");
    if (img.units == ImageEntry::Units::Pair) units = {img.uw, img.uh};
    // Sorted and each name once: every insert goes at the end.
    atlas.images_.emplace_hint(atlas.images_.end(), std::move(img.name), imageOn(p, page, x, y, w, h, units));
  }
  // Needs the pages to be in the atlas already. Repeated numbers are let through; scenePages
  // removes them.
  auto pageList = [&](const nlohmann::json& list, const std::string& where) {
    if (!list.is_array()) throw std::runtime_error(where + ": must be a list of pages");
    std::vector<int> out;
    for (const auto& p : list) {
      if (!p.is_number_integer() || p.get<long long>() < 0 ||
          p.get<long long>() >= static_cast<long long>(atlas.pages().size()))
        throw std::runtime_error(where + ": " + p.dump() + " is not a page");
      out.push_back(p.get<int>());
    }
    return out;
  };
  if (doc.contains("scenes")) {
    if (!doc["scenes"].is_object()) throw std::runtime_error(source + ": \"scenes\" must be an object");
    for (const auto& [scene, list] : doc["scenes"].items())
      atlas.setScenePages(scene, pageList(list, source + ": scene \"" + scene + "\""));
  }
  if (doc.contains("always")) atlas.setAlwaysPages(pageList(doc["always"], source + ": \"always\""));
  return atlas;
}

// Joins both lists, then sorts, since std::unique removes only neighbours: always {0} and scene
// {2, 0} give {0, 2}. An unknown scene in a grouped atlas gets the "always" pages alone.
std::vector<int> Atlas::scenePages(std::string_view scene) const {
  std::vector<int> out;
  // Only scene lists make an atlas grouped, so with "always" alone every page is still returned.
  if (!grouped()) {
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) out.push_back(i);
    return out;
  }
  out = always_;
  if (auto it = scenes_.find(scene); it != scenes_.end())
    out.insert(out.end(), it->second.begin(), it->second.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

Atlas Atlas::load(const std::string& path) {
  auto text = readWholeFile(path);
  if (!text) throw std::runtime_error("cannot read the atlas " + path);
  return parse(*text, path);
}

}  // namespace gloop
