#include "platform/backend/shared/link_policy.h"

namespace gloop {

namespace {
bool plainUrlText(std::string_view s) {
  // Printable ASCII without spaces, quotes or angle brackets.
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`')
      return false;
  }
  return !s.empty();
}

bool packageId(std::string_view s) {
  if (s.empty() || s.size() > 200) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
      return false;
  return true;
}
}  // namespace

std::optional<std::string> linkToOpen(std::string_view url) {
  if (url.size() > 2000 || !plainUrlText(url)) return std::nullopt;
  constexpr std::string_view market = "market://details?id=";
  if (url.starts_with(market)) {
    std::string_view id = url.substr(market.size());
    if (!packageId(id)) return std::nullopt;
    return "https://play.google.com/store/apps/details?id=" + std::string(id);
  }
  for (std::string_view scheme : {"https://", "http://"}) {
    if (url.starts_with(scheme)) {
      std::string_view rest = url.substr(scheme.size());
      // A host must follow the scheme.
      if (rest.empty() || rest[0] == '/' || rest[0] == '@' || rest[0] == ':') return std::nullopt;
      return std::string(url);
    }
  }
  return std::nullopt;
}

}  // namespace gloop
