#pragma once
// libFuzzer's custom mutation for JSON inputs; see json_mutator.cpp.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gloop::fuzz {

// Names a mutated document may use for keys and texts (script types, fields...).
void addMutatorWords(const std::vector<std::string>& words);
std::size_t mutateJson(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);

}  // namespace gloop::fuzz
