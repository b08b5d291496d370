// Packaged text resources as files below one folder.
#include "platform/services/PackagedResources.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/WholeFile.h"

#include "platform/core/base/Exceptions.h"

#include <filesystem>

namespace Engine {

namespace {

// Maps resource names to text files below one folder. Each name has to pass IsPlainRelativeName
// before it is joined to the folder; a refused name counts as absent when reading or asking, but
// throws when writing. No text is cached, so each lookup goes to the disk.
constexpr const char* kExtension = ".txt";

} // namespace

bool IsPlainRelativeName(const std::string& name)
{
    if (name.empty() || name.front() == '/') {
        return false;
    }
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound includes name.size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty part and refuses the name.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

PackagedResources::PackagedResources(std::string folder) : m_Folder(std::move(folder)) {}

std::optional<std::string> PackagedResources::LoadText(const std::string& name) const
{
    if (!IsPlainRelativeName(name)) {
        return std::nullopt;
    }
    std::string text;
    const std::string path = m_Folder + "/" + name + kExtension;
    if (!FileExists(path) || !ReadWholeFile(path, text)) {
        return std::nullopt;
    }
    return text;
}

void PackagedResources::Put(const std::string& name, const std::string& text)
{
    if (!IsPlainRelativeName(name)) {
        throw ArgumentException("Packaged resource name '" + name + "' must be a plain relative name");
    }
    const std::filesystem::path path = m_Folder + "/" + name + kExtension;
    std::error_code error;
    // A name may hold folders: "ui/title" needs the folder ui before title.txt can be written.
    // Folders that already exist are not an error.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        throw IOException("Cannot create " + path.parent_path().string() + ": " + error.message());
    }
    WriteFileAtomically(path.string(), text);
}

bool PackagedResources::Contains(const std::string& name) const
{
    if (!IsPlainRelativeName(name)) {
        return false;
    }
    return FileExists(m_Folder + "/" + name + kExtension);
}

} // namespace Engine
