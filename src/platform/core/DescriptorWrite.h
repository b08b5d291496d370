// Writing a whole buffer to an open file descriptor: write() may take fewer bytes than it was
// given or be interrupted by a signal, so it is called until every byte is out.
#pragma once

#include <cstddef>

namespace Engine {

// Writes all size bytes to fd, going on after short writes and interruptions; 0 when every byte
// was written, else the error number of the failed write.
int WriteFully(int fd, const void* data, std::size_t size);

} // namespace Engine
