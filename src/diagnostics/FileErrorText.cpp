// Message texts of failed file operations.
#include "diagnostics/FileErrorText.h"

#include <cerrno>
#include <cstring>

namespace Diagnostics {

// Groups related errno values under one message: full storage or quota, refused access, missing
// path. Other values get the system's own text, and the path is part of every message.
std::string FileErrorText(int errorNumber, const std::string& path)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT: return "Disk full. Path " + path;
    case EACCES:
    case EPERM:
    case EROFS: return "Access to the path \"" + path + "\" is denied.";
    case ENOENT:
    case ENOTDIR: return "Could not find a part of the path \"" + path + "\".";
    default: return std::string(std::strerror(errorNumber)) + ". Path " + path;
    }
}

} // namespace Diagnostics
