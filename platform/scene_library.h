#pragma once
// The game's scenes as data: the build list (index 0 is the main menu) and the
// text of each scene file, by scene name.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gloop {

// The scene files' texts by scene name, and the build list that orders them.
class SceneLibrary {
 public:
  // Reads `folder`/build.json (a list of scene names) and `folder`/NAME.json for
  // each name, plus the process-wide objects in `folder`/process.json when present.
  // Throws std::runtime_error naming the file on a missing or malformed build list.
  static SceneLibrary fromFolder(const std::string& folder);

  // Adds or replaces a scene's text; `source` names it in errors.
  void add(std::string name, std::string text, std::string source);
  // The scenes in build order (index 0 starts the game).
  void setBuildList(std::vector<std::string> names) { build_ = std::move(names); }

  // The scenes in build order.
  const std::vector<std::string>& buildList() const { return build_; }
  // The scene at that build index, or none out of range.
  std::optional<std::string> nameAt(int index) const;
  // Whether there is a scene of that name.
  bool has(std::string_view name) const { return scenes_.count(name) != 0; }
  // The scene file's text and where it came from (for error messages).
  const std::string* text(std::string_view name) const;
  // Where the scene came from (its file), or its name when unknown.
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
