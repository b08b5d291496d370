// The cache writer: a temporary file beside the target, then a rename, so a cut-off write never
// leaves a half module under the module's name.
#include "boot/ModuleFileStore.h"

#include "platform/core/base/Exceptions.h"
#include "platform/services/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Stores a module file through a replaceable writer and reads it back whole. The default writer
// fills a ".part" file and renames it to the target only when every byte is written and the file
// is closed. On a failure it removes the ".part" file and throws, and the target keeps its earlier
// content.
void ModuleFileStore::Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (write) write(path, bytes);
    else WriteToDisk(path, bytes);
}

void ModuleFileStore::WriteToDisk(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temp = path + ".part";
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) throw Engine::IOException("Could not write '" + path + "': " + std::strerror(errno));
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    int failure = written == bytes.size() ? 0 : errno;
    // Closing flushes buffered bytes, so a full disk may show up only here. An earlier write error
    // is kept, as it is the first cause.
    if (std::fclose(out) != 0 && !failure) failure = errno;
    if (failure) {
        std::remove(temp.c_str());
        if (failure == ENOSPC || failure == EDQUOT) throw Engine::IOException("Disk full. Path " + path);
        throw Engine::IOException("Could not write '" + path + "': " + std::strerror(failure));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, because std::remove may change errno.
        int error = errno;
        std::remove(temp.c_str());
        throw Engine::IOException("Could not write '" + path + "': " + std::strerror(error));
    }
}

bool ModuleFileStore::Read(const std::string& path, std::vector<uint8_t>& bytes)
{
    return Engine::ReadWholeFile(path, bytes);
}
