// The key-value settings store: strings, 32-bit integers and 32-bit floats under string keys,
// kept in a JSON file in the writable data directory. Every change is written through at once
// (atomically, see AtomicFile.h), so a value survives a crash right after it was set.
#pragma once

#include "platform/services/AtomicFile.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

class SettingsStore {
public:
    // The store kept in filePath; reads it when it exists. A file that is not a JSON object is
    // moved aside to filePath + ".broken" (with an error in the log) and the store starts empty.
    explicit SettingsStore(std::string filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The string under key; defaultValue when the key is absent or holds another kind.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // Stores a string (key and value must be valid UTF-8, else Engine::ArgumentException).
    void SetString(const std::string& key, const std::string& value);
    // The integer under key; defaultValue when the key is absent or holds another kind.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // Stores an integer.
    void SetInt(const std::string& key, int value);
    // The float under key; defaultValue when the key is absent or holds another kind.
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    // Stores a float; NaN and infinities have no JSON form and raise Engine::ArgumentException.
    void SetFloat(const std::string& key, float value);
    // True when the key holds a value of any kind.
    bool HasKey(const std::string& key) const;
    // Removes one key (absent keys are ignored).
    void DeleteKey(const std::string& key);
    // Removes every key.
    void DeleteAll();
    // Writes the store to its file now (temporary file, then rename). Throws Engine::IOException
    // when the file cannot be written; the previous file is then unchanged.
    void Save();

    // Whether every change is saved at once (default true). Without it only Save() writes.
    void SetAutoSave(bool enabled);
    // True when there are changes that did not reach the file (auto-save off, or it failed).
    bool HasUnsavedChanges() const;
    // The keys in sorted order.
    std::vector<std::string> Keys() const;
    // The file the store lives in.
    const std::string& FilePath() const { return m_FilePath; }
    // Lets tests interrupt a write at a chosen stage (empty to remove).
    void SetWriteStageHook(WriteStageHook hook);

private:
    void Load();
    void Changed(); // after each change: write through when auto-saving
    void SaveLocked();

    std::string m_FilePath;
    // the store may be read from a diagnostics thread; recursive because a failed write logs, and
    // a log hook may read the store again on the same thread
    mutable std::recursive_mutex m_Mutex;
    // the JSON object of the file (its type stays in the .cpp: the JSON library is large, and
    // every user of the device includes this header)
    struct Values;
    std::unique_ptr<Values> m_Values;
    bool m_AutoSave = true;
    bool m_Dirty = false;
    WriteStageHook m_Hook;
};

} // namespace Engine
