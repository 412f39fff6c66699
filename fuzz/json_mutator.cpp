// A mutator for JSON inputs (scene files): it parses the input and changes one
// node the way a broken scene file would be broken (a value of another type,
// a number out of range, a key missing, renamed or added, a list element
// repeated, one subtree copied over another), then prints it again. Plain byte
// mutation rarely keeps a scene valid JSON long enough to reach the checker's
// type tests. Inputs that are not JSON get libFuzzer's own mutations.
#include "fuzz/json_mutator.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(std::uint8_t* data, size_t size, size_t maxSize);

namespace gloop::fuzz {
namespace {

using nlohmann::json;

std::vector<std::string>& words() {
  static std::vector<std::string> w;
  return w;
}

void collect(json& j, std::vector<json*>& nodes, std::vector<std::string>& strings, int depth) {
  nodes.push_back(&j);
  if (depth > 64) return;
  if (j.is_string()) strings.push_back(j.get<std::string>());
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      strings.push_back(k);
      collect(v, nodes, strings, depth + 1);
    }
  } else if (j.is_array()) {
    for (auto& v : j) collect(v, nodes, strings, depth + 1);
  }
}

json oddValue(std::mt19937& rng, const std::vector<std::string>& strings) {
  switch (rng() % 16) {
    case 0:
      return true;
    case 1:
      return false;
    case 2:
      return nullptr;
    case 3:
      return 0;
    case 4:
      return -1;
    case 5:
      return 2147483648LL;
    case 6:
      return -2147483649LL;
    case 7:
      return 1e300;
    case 8:
      return -1e300;
    case 9:
      return 0.5;
    case 10:
      return "";
    case 11:
      return json::array();
    case 12:
      return json::object();
    case 13:
      return json::array({1, 2});
    default: {
      const auto& pool = (rng() % 2 || strings.empty()) && !words().empty() ? words() : strings;
      if (pool.empty()) return "x";
      return pool[rng() % pool.size()];
    }
  }
}

std::string someWord(std::mt19937& rng, const std::vector<std::string>& strings) {
  const auto& pool = (rng() % 2 || strings.empty()) && !words().empty() ? words() : strings;
  return pool.empty() ? std::string("x") : pool[rng() % pool.size()];
}

void mutateOne(json& doc, std::mt19937& rng) {
  std::vector<json*> nodes;
  std::vector<std::string> strings;
  collect(doc, nodes, strings, 0);
  json& n = *nodes[rng() % nodes.size()];
  const json& other = *nodes[rng() % nodes.size()];
  switch (rng() % 8) {
    case 0:
      n = oddValue(rng, strings);
      break;
    case 1:  // drop a key or an element
      if (n.is_object() && !n.empty()) {
        auto it = n.begin();
        std::advance(it, static_cast<long>(rng() % n.size()));
        n.erase(it);
      } else if (n.is_array() && !n.empty()) {
        n.erase(n.begin() + static_cast<long>(rng() % n.size()));
      } else {
        n = oddValue(rng, strings);
      }
      break;
    case 2:  // add a key a scene might have
      if (n.is_object()) n[someWord(rng, strings)] = rng() % 2 ? json(other) : oddValue(rng, strings);
      break;
    case 3:  // repeat an element, or put another node into a list
      if (n.is_array()) {
        json copy = !n.empty() && rng() % 2 ? n[rng() % n.size()] : json(other);
        n.insert(n.begin() + static_cast<long>(rng() % (n.size() + 1)), std::move(copy));
      }
      break;
    case 4: {  // one subtree over another
      json copy = other;
      n = std::move(copy);
      break;
    }
    case 5:  // rename a key
      if (n.is_object() && !n.empty()) {
        auto it = n.begin();
        std::advance(it, static_cast<long>(rng() % n.size()));
        json v = *it;
        n.erase(it);
        n[someWord(rng, strings)] = std::move(v);
      }
      break;
    case 6:  // a number pushed out of its range
      if (n.is_number()) {
        double v = n.get<double>();
        static const double factors[] = {-1, 1e6, 1e-6, 0, 1e12, -1e12};
        double f = factors[rng() % std::size(factors)];
        if (n.is_number_integer() && rng() % 2)
          n = n.get<long long>() + static_cast<long long>(rng() % 3) - 1;
        else
          n = v * f;
      } else if (n.is_string()) {
        n = someWord(rng, strings);
      }
      break;
    default:  // bytes of a text changed
      if (n.is_string()) {
        std::string s = n.get<std::string>();
        s.resize(s.size() + 8);
        size_t len = LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(s.data()), s.size() - 8, s.size());
        s.resize(len);
        n = s;
      } else {
        n = oddValue(rng, strings);
      }
  }
}

}  // namespace

void addMutatorWords(const std::vector<std::string>& more) {
  std::set<std::string> seen(words().begin(), words().end());
  for (const auto& w : more)
    if (seen.insert(w).second) words().push_back(w);
}

size_t mutateJson(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::mt19937 rng(seed);
  json doc = json::parse(data, data + size, nullptr, false, true);
  if (doc.is_discarded() || rng() % 16 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  int rounds = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < rounds; ++i) mutateOne(doc, rng);
  std::string out = doc.dump(rng() % 2 ? -1 : 1, ' ', false, json::error_handler_t::replace);
  if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}

}  // namespace gloop::fuzz
