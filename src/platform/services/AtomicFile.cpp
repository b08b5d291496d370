// Atomic file replacement with POSIX calls, so that every step can be flushed and checked.
#include "platform/services/AtomicFile.h"

#include "platform/core/DescriptorWrite.h"
#include "platform/core/base/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace Engine {

namespace {

std::string ErrnoText(const std::string& what, const std::string& path, int error)
{
    return what + " '" + path + "': " + std::strerror(error);
}

// Flushes the directory entry of a rename; failures here are not fatal (some file systems
// refuse fsync on directories), the rename itself already happened.
void SyncDirectoryOf(const std::string& path)
{
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

void WriteFileAtomically(const std::string& path, const std::string& content, const WriteStageHook& hook)
{
    const std::string temporary = TemporaryPathFor(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw IOException(ErrnoText("Cannot create", temporary, errno));
    }
    auto fail = [](const std::string& message) { throw IOException(message); };
    try {
        const std::size_t half = content.size() / 2;
        if (int error = WriteFully(fd, content.data(), half)) {
            fail(ErrnoText("Cannot write", temporary, error));
        }
        if (hook) {
            hook(WriteStage::TemporaryPartlyWritten);
        }
        if (int error = WriteFully(fd, content.data() + half, content.size() - half)) {
            fail(ErrnoText("Cannot write", temporary, error));
        }
        if (::fsync(fd) != 0) {
            fail(ErrnoText("Cannot flush", temporary, errno));
        }
        int closing = ::close(fd);
        fd = -1;
        if (closing != 0) {
            fail(ErrnoText("Cannot close", temporary, errno));
        }
        if (hook) {
            hook(WriteStage::TemporaryWritten);
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            fail(ErrnoText("Cannot rename to", path, errno));
        }
    } catch (...) {
        // an interrupted write leaves the target untouched and no temporary file behind
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        throw;
    }
    SyncDirectoryOf(path);
    if (hook) {
        hook(WriteStage::Replaced);
    }
}

} // namespace Engine
