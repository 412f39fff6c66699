#pragma once
// A store medium in memory, for tests and the simulator. Its shelf can be
// shared by several stores in turn, so a test can "relaunch" over the same text.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/progress_store.h"

namespace gloop {

class MemoryMedium : public StoreMedium {
 public:
  struct Shelf {
    std::optional<std::string> text;
    std::vector<std::string> keptAside;
    std::string failWrites;  // when set, writes fail with this error
    int writes = 0;          // successful ones
  };

  explicit MemoryMedium(std::shared_ptr<Shelf> shelf = std::make_shared<Shelf>())
      : shelf_(std::move(shelf)) {}
  Shelf& shelf() { return *shelf_; }

  std::optional<std::string> read() override { return shelf_->text; }
  bool write(const std::string& text, std::string& error) override {
    if (!shelf_->failWrites.empty()) {
      error = shelf_->failWrites;
      return false;
    }
    shelf_->text = text;
    ++shelf_->writes;
    return true;
  }
  std::optional<std::string> keepAside(const std::string& text, std::string&) override {
    shelf_->keptAside.push_back(text);
    return "memory.damaged-" + std::to_string(shelf_->keptAside.size());
  }
  std::string where() const override { return "memory"; }

 private:
  std::shared_ptr<Shelf> shelf_;
};

}  // namespace gloop
