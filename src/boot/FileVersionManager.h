// The file lists of the resources with each file's digest and version: what the package holds,
// what the writable resource root holds, and what the current server version offers.
#pragma once

#include "boot/AutoUpdateVo.h"

#include <map>
#include <memory>
#include <string>

class FileVersionManager {
public:
    // The one instance, made on first use.
    static FileVersionManager& Instance();

    // Files that may be missing everywhere without a network read.
    std::map<std::string, bool> m_ignoreUpdateFileDic;

    // Files present in the writable resource root, by relative path.
    static inline std::map<std::string, std::shared_ptr<AutoUpdateVo>> allFilesDic;
    // Files in the packaged data directory.
    static inline std::map<std::string, std::shared_ptr<AutoUpdateVo>> allFilesInlayDic;
    // Carried for the game module.
    static inline std::map<std::string, std::shared_ptr<AutoUpdateVo>> modelUpdateDic;
    // Files of the current server version, with their server digests.
    static inline std::map<std::string, std::shared_ptr<AutoUpdateVo>> modelUpdateListDic;

    // Fills allFilesInlayDic from the packaged file list ("file,md5,size" lines).
    void analyzeInlayFileList(const std::string& tex, std::int64_t resVersion);
    // Adds or replaces the packaged entry of vo.file (a null entry is ignored).
    void addFileToInlayDic(std::shared_ptr<AutoUpdateVo> vo);
    // Adds or replaces the local entry of vo.file (a null entry is ignored).
    void addFileToLocalDic(std::shared_ptr<AutoUpdateVo> vo);
    // True when the package holds vo.file with the same digest.
    bool isExistFileInInlay(const AutoUpdateVo& vo) const;
    // True when the writable resource root holds vo.file with the same digest.
    bool isExistFileInSd(const AutoUpdateVo& vo) const;
    // Nothing to clear on these platforms.
    void clearWXCache();

private:
    static inline std::unique_ptr<FileVersionManager> m_instance;
};
