// The packaged text resources of the application ("version", "info", "GameConfig", ...): files
// shipped inside the package and read by name. On an emulated device they are the files
// <name>.txt in the package's resource folder; tests and the demo put them there.
#pragma once

#include <optional>
#include <string>

namespace Engine {

class PackagedResources {
public:
    // Resources kept in folder (created on the first Put).
    explicit PackagedResources(std::string folder);

    // The text of the resource, or empty when there is none (or the name is not a plain
    // relative name: empty, absolute, or with "." or ".." parts).
    std::optional<std::string> LoadText(const std::string& name) const;
    // Writes a resource, replacing an older one. Throws Engine::ArgumentException for a name that
    // is not a plain relative name, Engine::IOException when the file cannot be written.
    void Put(const std::string& name, const std::string& text);
    // True when the resource exists.
    bool Contains(const std::string& name) const;
    // The folder the resources live in.
    const std::string& Folder() const { return m_Folder; }

private:
    std::string m_Folder;
};

// True for names of the form "a", "a/b" whose parts are neither empty, ".", nor "..", and that
// hold no backslash or NUL: such a name always stays inside the folder it is looked up in.
bool IsPlainRelativeName(const std::string& name);

} // namespace Engine
