#pragma once
// The progress store on the page: the store's text in the browser's local
// storage under one key. A damaged text is kept under a second key, at most
// kKeptCopies of them (the oldest go first) and each cut to kKeptChars, so
// that copies never fill the storage that saving needs; should one still not
// fit, saving goes on without it. Another tab's save reaches the store
// through the browser's storage event.
#include <string>

#include "platform/store/progress_store.h"

namespace gloop {

class LocalStorageMedium : public StoreMedium {
 public:
  explicit LocalStorageMedium(std::string key = "gloop.progress");
  ~LocalStorageMedium() override;
  std::optional<std::string> read() override;
  bool write(const std::string& text, std::string& error) override;
  std::optional<std::string> keepAside(const std::string& text, std::string& error) override;
  std::string where() const override { return "local storage \"" + key_ + "\""; }
  bool saveOverUnkept() const override { return true; }

  static constexpr int kKeptCopies = 3;
  static constexpr int kKeptChars = 64 * 1024;  // far past any save of ours

  // The medium the page's storage event reaches (the one live store's).
  static LocalStorageMedium* live();

 private:
  std::string key_;
};

}  // namespace gloop
