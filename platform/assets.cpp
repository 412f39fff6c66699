#include "platform/assets.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/whole_file.h"

namespace gloop {

std::optional<Vec2> AssetCatalog::imageSize(std::string_view n) const {
  auto it = images_.find(n);
  if (it == images_.end()) return std::nullopt;
  return it->second;
}

std::string AssetCatalog::soundClass(std::string_view n) const {
  auto it = classes_.find(n);
  return it == classes_.end() ? std::string() : it->second;
}

AssetCatalog AssetCatalog::load(const std::string& path) {
  auto text = readWholeFile(path);
  if (!text) throw std::runtime_error(path + ": asset manifest cannot be read (were the assets built?)");
  return parse(*text, path);
}

namespace {

// Any manifest, with the faults named.
AssetCatalog readAnyManifest(std::string_view text, const std::string& path) {
  AssetCatalog cat;
  try {
    auto j = nlohmann::json::parse(text);
    auto units = [](const nlohmann::json& v) -> Vec2 {
      const nlohmann::json& u = v.is_object() && v.contains("units") ? v["units"] : v;
      if (u.is_array() && u.size() == 2) return {u[0].get<double>(), u[1].get<double>()};
      return {1, 1};
    };
    const auto& images = j.at("images");
    if (images.is_object()) {
      for (auto& [name, v] : images.items()) cat.addImage(name, units(v));
    } else {
      for (const auto& v : images) {
        if (v.is_string())
          cat.addImage(v.get<std::string>(), {1, 1});
        else
          cat.addImage(v.at("name").get<std::string>(), units(v));
      }
    }
    const auto& sounds = j.at("sounds");
    if (sounds.is_object()) {
      for (auto& [name, v] : sounds.items()) cat.addSound(name);
    } else {
      for (const auto& v : sounds)
        cat.addSound(v.is_string() ? v.get<std::string>() : v.at("name").get<std::string>());
    }
    if (j.contains("classes"))
      for (auto& [name, v] : j["classes"].items()) cat.setSoundClass(name, v.get<std::string>());
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": asset manifest is malformed: " + e.what());
  }
  return cat;
}

// The manifest as the build writes it ({"classes": {name: class}, "images":
// {name: {"units": [w, h]}}, "sounds": [names]}), read in one pass without a JSON
// tree. It gives up on anything else, which readAnyManifest then reads.
class BuiltManifest {
 public:
  explicit BuiltManifest(AssetCatalog& cat) : cat_(cat) {}
  bool complete() const { return seen_[kImages] && seen_[kSounds] && at_ == At::Done; }

  bool null() { return false; }
  bool boolean(bool) { return false; }
  bool number_integer(std::int64_t v) { return unit(static_cast<double>(v)); }
  bool number_unsigned(std::uint64_t v) { return unit(static_cast<double>(v)); }
  bool number_float(double v, const std::string&) { return unit(v); }
  bool binary(nlohmann::json::binary_t&) { return false; }
  bool string(std::string& v) {
    if (at_ == At::Classes) {
      cat_.setSoundClass(std::move(name_), std::move(v));
      return true;
    }
    if (at_ == At::Sounds) {
      cat_.addSound(std::move(v));
      return true;
    }
    return false;
  }
  bool key(std::string& k) {
    switch (at_) {
      case At::Root:
        part_ = k == "classes" ? kClasses : k == "images" ? kImages : k == "sounds" ? kSounds : -1;
        if (part_ < 0 || seen_[part_]) return false;
        seen_[part_] = true;
        return true;
      case At::Classes:
      case At::Images:
        name_ = std::move(k);
        return true;
      case At::Image:
        if (k != "units" || units_ >= 0) return false;
        units_ = 0;
        return true;
      default:
        return false;
    }
  }
  bool start_object(std::size_t) {
    if (at_ == At::Start) return at_ = At::Root, true;
    if (at_ == At::Root && part_ == kClasses) return at_ = At::Classes, true;
    if (at_ == At::Root && part_ == kImages) return at_ = At::Images, true;
    if (at_ == At::Images) return at_ = At::Image, units_ = -1, true;
    return false;
  }
  bool end_object() {
    if (at_ == At::Image) {
      if (units_ != 2) return false;
      cat_.addImage(std::move(name_), size_);
      return at_ = At::Images, true;
    }
    if (at_ == At::Classes || at_ == At::Images) return at_ = At::Root, true;
    if (at_ == At::Root) return at_ = At::Done, true;
    return false;
  }
  bool start_array(std::size_t) {
    if (at_ == At::Root && part_ == kSounds) return at_ = At::Sounds, true;
    if (at_ == At::Image && units_ == 0) return at_ = At::Units, true;
    return false;
  }
  bool end_array() {
    if (at_ == At::Sounds) return at_ = At::Root, true;
    if (at_ == At::Units && units_ == 2) return at_ = At::Image, true;
    return false;
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception&) {
    return false;
  }

 private:
  enum class At { Start, Root, Classes, Images, Image, Units, Sounds, Done };
  static constexpr int kClasses = 0, kImages = 1, kSounds = 2;
  bool unit(double v) {
    if (at_ != At::Units || units_ >= 2) return false;
    (units_ == 0 ? size_.x : size_.y) = v;
    ++units_;
    return true;
  }
  AssetCatalog& cat_;
  At at_ = At::Start;
  int part_ = -1;
  bool seen_[3] = {false, false, false};
  std::string name_;
  int units_ = -1;  // in an image: -1 before "units", then how many of its numbers
  Vec2 size_;
};

}  // namespace

AssetCatalog AssetCatalog::parse(std::string_view text, const std::string& path) {
  AssetCatalog cat;
  BuiltManifest built(cat);
  if (nlohmann::json::sax_parse(text, &built) && built.complete()) return cat;
  return readAnyManifest(text, path);
}

}  // namespace gloop
