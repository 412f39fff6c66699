#pragma once
// The game's scenes as data: the build list (index 0 is the main menu) and the
// text of each scene file, by scene name.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gloop {

class SceneLibrary {
 public:
  // Reads `folder`/build.json (a list of scene names) and `folder`/NAME.json for
  // each name, plus the process-wide objects in `folder`/process.json when present.
  // Throws std::runtime_error naming the file on a missing or malformed build list.
  static SceneLibrary fromFolder(const std::string& folder);

  void add(std::string name, std::string text, std::string source);
  void setBuildList(std::vector<std::string> names) { build_ = std::move(names); }

  const std::vector<std::string>& buildList() const { return build_; }
  std::optional<std::string> nameAt(int index) const;
  bool has(std::string_view name) const { return scenes_.count(name) != 0; }
  // The scene file's text and where it came from (for error messages).
  const std::string* text(std::string_view name) const;
  std::string source(std::string_view name) const;

 private:
  struct Entry {
    std::string text, source;
  };
  std::vector<std::string> build_;
  std::map<std::string, Entry, std::less<>> scenes_;
};

// The name of the scene that holds the process-wide objects (built at boot).
inline constexpr std::string_view kProcessScene = "process";

}  // namespace gloop
