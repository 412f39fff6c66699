#pragma once
// A file's bytes in one read: its size, then the lot. Copying a stream buffer
// into a string stream goes a character at a time, which the page's size-built
// code made a visible part of its start.
#include <filesystem>
#include <optional>
#include <string>

namespace gloop {

// nullopt when the file cannot be opened; throws std::runtime_error naming the
// file when it opens but cannot be read to its end.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace gloop
