// Reading a game module's manifest out of its ELF section headers, with every offset checked
// against the image size: the bytes come from a download.
#include "platform/modules/ModuleManifest.h"

#include <cstring>
#include <elf.h>
#include <sstream>

namespace Engine {

namespace {

// Subtracts instead of adding, because offset + length could wrap around 64 bits. The first test
// must come first, or size - offset would underflow. With size 100 and offset 90, a length of 20
// fails against the 10 left.
bool InRange(size_t size, uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; }

std::optional<ModuleManifest> ParseManifestText(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != "stagehand-module") return std::nullopt;
    ModuleManifest manifest;
    // Lines with other keys are skipped, and the last of a repeated key wins. A missing
    // fingerprint stays empty and is left to the caller, but a missing name rejects the manifest.
    while (std::getline(lines, line)) {
        if (line.rfind("name=", 0) == 0) manifest.name = line.substr(5);
        else if (line.rfind("fingerprint=", 0) == 0) manifest.fingerprint = line.substr(12);
    }
    if (manifest.name.empty()) return std::nullopt;
    return manifest;
}

} // namespace

std::optional<ModuleManifest> ReadModuleManifest(std::span<const uint8_t> image)
{
    const size_t size = image.size();
    if (size < sizeof(Elf64_Ehdr)) return std::nullopt;
    Elf64_Ehdr header;
    // Copied out, since the image bytes need not be aligned for the ELF structures.
    std::memcpy(&header, image.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB)
        return std::nullopt;
    // The table is walked in steps of sizeof(Elf64_Shdr), so the entry size must match. The name
    // table's index must also lie inside the table before it is looked up.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    if (!InRange(size, header.e_shoff, uint64_t(header.e_shnum) * sizeof(Elf64_Shdr))) return std::nullopt;

    auto section = [&](unsigned index) {
        Elf64_Shdr s;
        std::memcpy(&s, image.data() + header.e_shoff + uint64_t(index) * sizeof(Elf64_Shdr), sizeof s);
        return s;
    };
    const Elf64_Shdr names = section(header.e_shstrndx);
    if (!InRange(size, names.sh_offset, names.sh_size)) return std::nullopt;
    const std::string wanted = ModuleManifestSection;

    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section(i);
        if (s.sh_name >= names.sh_size) continue;
        const char* name = reinterpret_cast<const char*>(image.data() + names.sh_offset + s.sh_name);
        const size_t room = names.sh_size - s.sh_name;
        // A name must end within the name table before it is compared, as the comparison reads up
        // to the terminator.
        if (strnlen(name, room) == room || wanted != name) continue;
        // A NOBITS section takes up no bytes in the file, so its offset and size describe no
        // content to read.
        if (s.sh_type == SHT_NOBITS || !InRange(size, s.sh_offset, s.sh_size)) return std::nullopt;
        std::string text(reinterpret_cast<const char*>(image.data() + s.sh_offset), s.sh_size);
        if (auto end = text.find('\0'); end != std::string::npos) text.resize(end);
        return ParseManifestText(text);
    }
    return std::nullopt;
}

std::string ModuleManifestText(const std::string& name, const std::string& fingerprint)
{
    // Must keep the marker line and keys that ParseManifestText expects, and match the text
    // STAGEHAND_GAME_MODULE writes.
    return "stagehand-module\nname=" + name + "\nfingerprint=" + fingerprint + "\n";
}

} // namespace Engine
