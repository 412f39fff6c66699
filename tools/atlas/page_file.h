#pragma once
// The header the packed page formats share: four magic bytes, then width and
// height (32-bit little-endian), then the format's payload.
#include <cstddef>
#include <filesystem>

namespace gloop::atlas {

// Writes one page file; throws std::runtime_error naming it when it cannot.
void writePageFile(const std::filesystem::path& path, const char (&magic)[5], int width, int height,
                   const void* payload, std::size_t size);

}  // namespace gloop::atlas
