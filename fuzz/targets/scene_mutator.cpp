// libFuzzer's hooks for the scene target: JSON-aware mutation, with the names
// of the game's script types, fields and methods to draw keys and texts from.
#include "fuzz/json_mutator.h"
#include "game/register.h"
#include "platform/script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gloop::ScriptRegistry scripts;
  gloop::registerGame(scripts);
  std::vector<std::string> words;
  for (const auto& [type, info] : scripts.all()) {
    words.push_back(type);
    for (const auto& [name, f] : info->fields) words.push_back(name);
    for (const auto& [name, m] : info->methods) words.push_back(name);
  }
  gloop::fuzz::addMutatorWords(words);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return gloop::fuzz::mutateJson(data, size, maxSize, seed);
}
