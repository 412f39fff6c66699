// The progress file: decode, load through the store, and write back. The first
// byte picks whether the text is taken as it is or given a correct check line,
// so that mutations reach the entry lines behind the hash.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/targets/fuzz_entry.h"
#include "platform/store/memory_medium.h"
#include "platform/store/progress_format.h"
#include "platform/store/progress_store.h"

using namespace gloop;

namespace {
void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "store fuzz: %s\n", what);
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string text(fuzz::text(data + 1, size - 1));
  if (data[0] & 1) {
    char check[17];
    std::snprintf(check, sizeof check, "%016llx",
                  static_cast<unsigned long long>(progress_format::fnv1a64(text)));
    text += "fnv1a64 " + std::string(check) + "\n";
  }

  auto decoded = progress_format::decode(text);
  if (decoded.sound()) {
    auto again = progress_format::decode(progress_format::encode(decoded.values));
    require(again.sound(), "an encoded text does not decode");
    require(again.values == decoded.values, "values change on the way back");
  }

  auto shelf = std::make_shared<MemoryMedium::Shelf>();
  shelf->text = text;
  ProgressStore store(std::make_unique<MemoryMedium>(shelf));
  store.onLog = [](std::string_view) {};
  const auto before = store.values();
  // A damaged text costs only its damaged lines.
  require(before == decoded.values, "the store read other values than the text holds");
  require(decoded.sound() || shelf->keptAside.size() == 1, "a damaged text was not kept aside once");
  store.set("fuzz", 7);
  auto saved = progress_format::decode(shelf->text.value_or(""));
  require(saved.sound(), "the store wrote a text it cannot read");
  auto expected = before;
  expected["fuzz"] = 7;
  require(saved.values == expected, "the written text lost a value");
  return 0;
}
