// The message texts of failed file operations. The log-file writers and the storage-full check of
// OutLog agree on them: "Disk full" for a full storage, "Access to the path" for a refused one.
#pragma once

#include <string>

namespace Diagnostics {

// The message for the error number of a failed operation on path.
std::string FileErrorText(int errorNumber, const std::string& path);

} // namespace Diagnostics
