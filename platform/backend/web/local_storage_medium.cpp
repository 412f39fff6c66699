#include "platform/backend/web/local_storage_medium.h"

#include <emscripten.h>

// EM_ASM blocks name their arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <cstdlib>
#include <stdexcept>

namespace gloop {

namespace {

// Returns a malloc'd copy of the value, "" when absent, or null when local
// storage cannot be reached (blocked by the browser's privacy settings).
EM_JS(char*, gloop_storage_get, (const char* key, int* present), {
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    HEAP32[present >> 2] = v == null ? 0 : 1;
    if (v == null) v = "";
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  } catch (e) {
    return 0;
  }
});

// 1 when stored, 0 when refused (quota, privacy settings).
EM_JS(int, gloop_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

std::optional<std::string> LocalStorageMedium::read() {
  int present = 0;
  char* v = gloop_storage_get(key_.c_str(), &present);
  if (!v) throw std::runtime_error("local storage cannot be read (blocked by the browser?)");
  std::string text(v);
  std::free(v);
  if (!present) return std::nullopt;
  return text;
}

bool LocalStorageMedium::write(const std::string& text, std::string& error) {
  if (gloop_storage_set(key_.c_str(), text.c_str())) return true;
  error = "local storage refused the write";
  return false;
}

std::optional<std::string> LocalStorageMedium::keepAside(const std::string& text, std::string& error) {
  std::string aside =
      key_ + ".damaged." + std::to_string(static_cast<long long>(EM_ASM_DOUBLE({ return Date.now(); })));
  if (!gloop_storage_set(aside.c_str(), text.c_str())) {
    error = "local storage refused to keep the damaged text";
    return std::nullopt;
  }
  return "local storage \"" + aside + "\"";
}

}  // namespace gloop
