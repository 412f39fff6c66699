#include "platform/backend/web/local_storage_medium.h"

#include <emscripten.h>

// EM_ASM blocks name their arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <cstdlib>
#include <stdexcept>

namespace gloop {

namespace {

LocalStorageMedium* live_ = nullptr;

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

// (Kept as written: clang-format takes the JavaScript for C++ and would break it.)
// clang-format off

// 1 when stored, 0 when refused (quota, privacy settings). A refusal drops
// kept damaged copies (KEY.damaged.N), the oldest first, and tries again:
// progress comes before them. With `keep`, that many copies are left at most.
EM_JS(int, gloop_storage_set, (const char* key, const char* value, const char* copies, int keep), {
  var s = window.localStorage, k = UTF8ToString(key), v = UTF8ToString(value), prefix = UTF8ToString(copies);
  var kept = function() {
    var out = [];
    try {
      for (var i = 0; i < s.length; i++) {
        var name = s.key(i);
        if (name && name.indexOf(prefix) == 0 && /^[0-9]+$/.test(name.slice(prefix.length))) out.push(name);
      }
    } catch (e) {
    }
    return out.sort(function(a, b) { return Number(a.slice(prefix.length)) - Number(b.slice(prefix.length)); });
  };
  var old = kept();
  for (;;) {
    try {
      s.setItem(k, v);
      break;
    } catch (e) {
      if (!old.length) return 0;
      try {
        s.removeItem(old.shift());
      } catch (e2) {
        return 0;
      }
    }
  }
  if (keep > 0) {
    old = kept();
    while (old.length > keep) s.removeItem(old.shift());
  }
  return 1;
});

// A name for the next kept copy: the time, past every copy kept before.
EM_JS(double, gloop_storage_next_copy, (const char* copies), {
  var s = window.localStorage, prefix = UTF8ToString(copies), n = Date.now();
  try {
    for (var i = 0; i < s.length; i++) {
      var name = s.key(i);
      if (name && name.indexOf(prefix) == 0 && /^[0-9]+$/.test(name.slice(prefix.length)))
        n = Math.max(n, Number(name.slice(prefix.length)) + 1);
    }
  } catch (e) {
  }
  return n;
});

// clang-format on

}  // namespace

LocalStorageMedium::LocalStorageMedium(std::string key) : key_(std::move(key)) {
  live_ = this;
  static bool listening = false;
  if (listening) return;
  listening = true;
  // Another tab of this origin saved: the store takes what it changed.
  // clang-format off
  EM_ASM(
      {
        var key = UTF8ToString($0);
        window.addEventListener(
            "storage", function(e) {
              if ((e.key == key || e.key == null) && e.storageArea == window.localStorage)
                Module["_gloop_storage_changed"]();
            });
      },
      key_.c_str());
  // clang-format on
}

LocalStorageMedium::~LocalStorageMedium() {
  if (live_ == this) live_ = nullptr;
}

LocalStorageMedium* LocalStorageMedium::live() { return live_; }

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
  const std::string copies = key_ + ".damaged.";
  if (gloop_storage_set(key_.c_str(), text.c_str(), copies.c_str(), 0)) return true;
  error = "local storage refused the write (full, or blocked by the browser)";
  return false;
}

std::optional<std::string> LocalStorageMedium::keepAside(const std::string& text, std::string& error) {
  const std::string copies = key_ + ".damaged.";
  const std::string aside =
      copies + std::to_string(static_cast<long long>(gloop_storage_next_copy(copies.c_str())));
  // Cut on a character's first byte, so the copy stays valid text.
  size_t cut = text.size();
  if (cut > static_cast<size_t>(kKeptChars)) {
    cut = kKeptChars;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  }
  if (!gloop_storage_set(aside.c_str(), text.substr(0, cut).c_str(), copies.c_str(), kKeptCopies)) {
    error = "local storage has no room for a copy";
    return std::nullopt;
  }
  std::string where = "local storage \"" + aside + "\"";
  if (cut < text.size())
    where += " (its first " + std::to_string(cut) + " of " + std::to_string(text.size()) + " bytes)";
  return where;
}

}  // namespace gloop

// Another tab saved progress: the live store takes it.
extern "C" EMSCRIPTEN_KEEPALIVE void gloop_storage_changed() {
  if (gloop::LocalStorageMedium* m = gloop::LocalStorageMedium::live())
    if (m->changedElsewhere) m->changedElsewhere();
}
