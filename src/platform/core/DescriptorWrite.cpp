// The write loop over POSIX write().
#include "platform/core/DescriptorWrite.h"

#include <unistd.h>

#include <cerrno>

namespace Engine {

int WriteFully(int fd, const void* data, std::size_t size)
{
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, next, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // nothing taken and no error: the descriptor will take no more (this would loop for good)
        if (written == 0) return EIO;
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace Engine
