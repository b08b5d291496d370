// Plain whole-file reads and writes, and whether a file is there. A write here can be cut off
// half-way by a crash; to replace a file so that a reader sees the old content or the new and
// never a mix, see AtomicFile.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// True when path names a regular file (a folder, a broken link or nothing is not one).
bool FileExists(const std::string& path);

// Reads a whole file; false when it does not exist or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);
// Reads a whole file as bytes; false when it does not exist or cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& content);

// Writes content as the whole file, creating it or cutting it to the new length; false, with
// errno set, when it cannot be opened or written.
bool WriteWholeFile(const std::string& path, std::string_view content);

} // namespace Engine
