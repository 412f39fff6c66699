#pragma once
// Values the game is configured with (ad unit ids, the store package id), read
// from a settings file so that none of them is a literal in the code.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gloop {

// The game's settings (settings.json): named texts and lists of texts.
class Settings {
 public:
  // Parses a JSON object whose values are strings or lists of strings.
  // Throws std::runtime_error naming `source` when the text is not such an object.
  static Settings parse(std::string_view text, std::string_view source);
  // parse() of the file at `path`; throws naming it when it cannot be read.
  static Settings load(const std::string& path);

  // The text under `key`, or `fallback` when there is none.
  std::string text(std::string_view key, std::string_view fallback = "") const;
  // The list under `key`, empty when there is none.
  std::vector<std::string> list(std::string_view key) const;
  // Sets a text (tests and tools).
  void set(std::string key, std::string value) { texts_[std::move(key)] = std::move(value); }
  // Sets a list (tests and tools).
  void setList(std::string key, std::vector<std::string> v) { lists_[std::move(key)] = std::move(v); }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, std::vector<std::string>, std::less<>> lists_;
};

}  // namespace gloop
