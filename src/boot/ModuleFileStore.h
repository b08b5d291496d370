// Writing the game module into the device cache. A full storage surfaces as an Engine::IOException
// whose text contains "Disk full", which the boot shows as "存储空间已满". The writer is a slot so
// that a test can stand in for a full storage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ModuleFileStore {
public:
    using Writer = std::function<void(const std::string& path, const std::vector<uint8_t>& bytes)>;

    // The writer in use; the default writes the file through a temporary file and a rename.
    static inline Writer write;
    // Writes the bytes as the whole file with the writer in use.
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes);
    // The default writer.
    static void WriteToDisk(const std::string& path, const std::vector<uint8_t>& bytes);
    // The whole file, or nothing when it cannot be read.
    static bool Read(const std::string& path, std::vector<uint8_t>& bytes);
};
