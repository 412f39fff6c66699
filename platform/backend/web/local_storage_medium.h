#pragma once
// The progress store on the page: the store's text in the browser's local
// storage under one key. A damaged text is kept under a second key.
#include <string>

#include "platform/store/progress_store.h"

namespace gloop {

class LocalStorageMedium : public StoreMedium {
 public:
  explicit LocalStorageMedium(std::string key = "gloop.progress") : key_(std::move(key)) {}
  std::optional<std::string> read() override;
  bool write(const std::string& text, std::string& error) override;
  std::optional<std::string> keepAside(const std::string& text, std::string& error) override;
  std::string where() const override { return "local storage \"" + key_ + "\""; }

 private:
  std::string key_;
};

}  // namespace gloop
