// The packaged file list and the look-ups over the file maps.
#include "boot/FileVersionManager.h"

#include "platform/core/Debug.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <vector>

// Turns the packaged file list into a map keyed by relative path and tells whether a file with a
// given digest is in the packaged or the local map. The maps are static, so they are shared by the
// whole program and the single instance only gives access to them. Parsing adds to the packaged
// map without emptying it first, and a later entry for the same path replaces the earlier one.
FileVersionManager& FileVersionManager::Instance()
{
    if (!m_instance) m_instance = std::make_unique<FileVersionManager>();
    return *m_instance;
}

void FileVersionManager::analyzeInlayFileList(const std::string& tex, std::int64_t resVersion)
{
    Engine::Debug::Log("Read Inlay");
    auto began = std::chrono::steady_clock::now();
    size_t start = 0;
    // The last line has no line feed, so end becomes the text size and start ends one past it. For
    // "a\nb" start goes 0, 2, 4, and 4 > 3 stops the loop.
    while (start <= tex.size()) {
        size_t end = tex.find('\n', start);
        if (end == std::string::npos) end = tex.size();
        std::string line = tex.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // Done before splitting, so the map keys use forward slashes.
        std::replace(line.begin(), line.end(), '\\', '/');
        std::vector<std::string> fields;
        size_t from = 0;
        for (;;) {
            size_t comma = line.find(',', from);
            fields.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        if (fields.size() < 3) continue;
        auto vo = std::make_shared<AutoUpdateVo>();
        vo->file = fields[0];
        vo->md5 = fields[1];
        // blanks around the number (a CR of a CR LF list) do not make it unreadable
        std::string size = fields[2];
        // For an all-blank field the search gives npos, which min cuts down to the size. The erase
        // then empties the text, and from_chars rejects it below.
        size.erase(0, std::min(size.find_first_not_of(" \t\r"), size.size()));
        size.erase(size.find_last_not_of(" \t\r") + 1);
        auto [ptr, error] = std::from_chars(size.data(), size.data() + size.size(), vo->size);
        // The number must fill the whole field: "12x" stops at the x and the line is dropped.
        if (error != std::errc() || ptr != size.data() + size.size()) continue; // not a size: not an entry
        vo->version = resVersion;
        allFilesInlayDic[vo->file] = vo;
    }
    double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Engine::Debug::Log("Total:" + std::to_string(allFilesInlayDic.size()) + ":" +
                       std::to_string(static_cast<long long>(std::ceil(elapsed))));
}

void FileVersionManager::addFileToInlayDic(std::shared_ptr<AutoUpdateVo> vo)
{
    if (vo) allFilesInlayDic[vo->file] = vo;
}

void FileVersionManager::addFileToLocalDic(std::shared_ptr<AutoUpdateVo> vo)
{
    if (vo) allFilesDic[vo->file] = vo;
}

bool FileVersionManager::isExistFileInInlay(const AutoUpdateVo& vo) const
{
    // The digests are compared as exact text, so a difference in letter case counts as a different
    // file.
    auto it = allFilesInlayDic.find(vo.file);
    return it != allFilesInlayDic.end() && it->second && it->second->md5 == vo.md5;
}

bool FileVersionManager::isExistFileInSd(const AutoUpdateVo& vo) const
{
    auto it = allFilesDic.find(vo.file);
    return it != allFilesDic.end() && it->second && it->second->md5 == vo.md5;
}

void FileVersionManager::clearWXCache() {}
