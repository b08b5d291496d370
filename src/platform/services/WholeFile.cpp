// Whole-file reads through streams, writes through POSIX calls so that a failure is seen.
#include "platform/services/WholeFile.h"

#include "platform/core/DescriptorWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace Engine {

// Both readers collect into a local buffer and replace the caller's content only on success, while
// the writer truncates in place, so a failed write can lose the old content.
bool FileExists(const std::string& path)
{
    // The error_code overload turns a failed lookup into false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool ReadWholeFile(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file sets failbit on buffer, not on in, so it still yields an empty string and
    // true.
    buffer << in.rdbuf();
    if (in.bad()) return false;
    content = buffer.str();
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return false;
    content = std::move(bytes);
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view content)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    int error = WriteFully(fd, content.data(), content.size());
    // The descriptor is closed even after a failed write, whose error then outranks one from
    // close.
    if (::close(fd) != 0 && error == 0) error = errno;
    // A failing close may have overwritten errno, so the first error is put back.
    errno = error;
    return error == 0;
}

} // namespace Engine
