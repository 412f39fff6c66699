#include "tools/atlas/svg_size.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace gloop::atlas {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The start tag of the root element, skipping the XML declaration, comments
// and a doctype.
std::optional<std::string_view> rootTag(std::string_view text) {
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) {
      at = text.find("-->", at);
      if (at == std::string_view::npos) return std::nullopt;
      continue;
    }
    if (rest.starts_with("<?") || rest.starts_with("<!")) {
      ++at;
      continue;
    }
    if (!rest.starts_with("<svg") || rest.size() < 5 || !(isSpace(rest[4]) || rest[4] == '>')) {
      return std::nullopt;
    }
    std::size_t end = rest.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    return rest.substr(0, end);
  }
  return std::nullopt;
}

std::optional<std::string_view> attribute(std::string_view tag, std::string_view key) {
  std::size_t at = 0;
  while ((at = tag.find(key, at)) != std::string_view::npos) {
    const bool startsWord = at > 0 && isSpace(tag[at - 1]);
    std::size_t i = at + key.size();
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (startsWord && i < tag.size() && tag[i] == '=') {
      ++i;
      while (i < tag.size() && isSpace(tag[i])) ++i;
      if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
      const std::size_t close = tag.find(tag[i], i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      return tag.substr(i + 1, close - i - 1);
    }
    at += key.size();
  }
  return std::nullopt;
}

// A CSS length in an absolute unit, converted to px.
std::optional<double> lengthPx(std::string_view value) {
  while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
  double number = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (ec != std::errc() || number <= 0) return std::nullopt;
  std::string_view unit(end, static_cast<std::size_t>(value.data() + value.size() - end));
  if (unit.empty() || unit == "px") return number;
  if (unit == "pt") return number * 96.0 / 72.0;
  if (unit == "pc") return number * 16.0;
  if (unit == "in") return number * 96.0;
  if (unit == "cm") return number * 96.0 / 2.54;
  if (unit == "mm") return number * 96.0 / 25.4;
  return std::nullopt;
}

}  // namespace

SvgSize parseSvgSize(std::string_view text, std::string_view name) {
  auto fail = [&](const std::string& what) { throw std::runtime_error(std::string(name) + ": " + what); };
  auto tag = rootTag(text);
  if (!tag) fail("no root <svg> element");
  SvgSize size;
  for (auto [key, out] : {std::pair{"width", &size.width}, std::pair{"height", &size.height}}) {
    auto value = attribute(*tag, key);
    if (!value) fail(std::string("the <svg> element needs a ") + key + " attribute (in px)");
    auto px = lengthPx(*value);
    if (!px)
      fail(std::string("the <svg> ") + key + " \"" + std::string(*value) +
           "\" is not a positive absolute length");
    *out = *px;
  }
  return size;
}

SvgSize readSvgSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open SVG");
  std::stringstream text;
  text << in.rdbuf();
  return parseSvgSize(text.str(), path.string());
}

}  // namespace gloop::atlas
