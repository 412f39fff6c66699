#include "tools/scenario/printer.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/object.h"
#include "platform/parts.h"

namespace gloop {

std::string formatNumber(double v, int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  double r = std::round(v * scale) / scale;
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// A name from a scenario or a scene that is not UTF-8 is shown with U+FFFD in
// place of the bad bytes, never dropped and never a reason to stop.
std::string jsonString(std::string_view s) {
  return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinePrinter::raw(const std::string& fields) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", clock_());
  out_ << "{\"t\":" << t << "," << fields << "}\n";
  out_.flush();
}

void JsonLinePrinter::onScene(std::string_view n) { raw("\"scene\":" + jsonString(n)); }
void JsonLinePrinter::onLog(std::string_view l) { raw("\"log\":" + jsonString(l)); }
void JsonLinePrinter::onStore(std::string_view k, int v) {
  raw("\"store\":" + jsonString(k) + ",\"value\":" + std::to_string(v));
}
void JsonLinePrinter::onAd(std::string_view op) { raw("\"ad\":" + jsonString(op)); }
void JsonLinePrinter::onSdk(std::string_view e, const std::vector<SdkField>& fields) {
  std::string s = "\"sdk\":" + jsonString(e);
  for (const auto& [k, v] : fields) {
    s += "," + jsonString(k) + ":";
    if (std::holds_alternative<bool>(v))
      s += std::get<bool>(v) ? "true" : "false";
    else
      s += jsonString(std::get<std::string>(v));
  }
  raw(s);
}
void JsonLinePrinter::onSound(const AudioSource& src, bool play) {
  raw("\"sound\":" + jsonString(src.gameObject().name()) + ",\"play\":" + (play ? "true" : "false"));
}
void JsonLinePrinter::onParticles(const ParticleSystem& ps, bool play) {
  raw("\"particles\":" + jsonString(ps.gameObject().name()) + ",\"play\":" + (play ? "true" : "false"));
}
void JsonLinePrinter::onOpen(std::string_view url) { raw("\"open\":" + jsonString(url)); }
void JsonLinePrinter::onQuit() { raw("\"quit\":true"); }
void JsonLinePrinter::onError(std::string_view text) { raw("\"error\":" + jsonString(text)); }

}  // namespace gloop
