/*
 * Turns each SDK event into one line of text as it arrives, so that a test can compare a whole run
 * of events, in order, with a plain list of strings.
 */
#pragma once
// Records SDK events as one line each: "load unit=a keyword=game npa=1".
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/events.h"

namespace gloop::testing_support {

class SdkRecorder : public Listener {
 public:
  std::vector<std::string> lines;
  void onSdk(std::string_view event, const std::vector<SdkField>& fields) override {
    std::string line(event);
    for (const auto& [key, value] : fields) {
      line += " " + key + "=";
      // A value that is not a bool must be a std::string, or std::get throws.
      if (auto* b = std::get_if<bool>(&value))
        line += *b ? "true" : "false";
      else
        line += std::get<std::string>(value);
    }
    lines.push_back(line);
  }
  // Leaves the list empty, so the next check sees only later events.
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

}  // namespace gloop::testing_support
