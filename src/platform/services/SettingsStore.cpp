// The settings store's JSON file: one object whose members are the keys, with JSON strings,
// integers and floating-point numbers for the three kinds. Members of other JSON kinds (written
// by hand or a later version) are kept and written back untouched.
#include "platform/services/SettingsStore.h"

#include "platform/core/Debug.h"
#include "platform/core/base/Exceptions.h"
#include "platform/services/WholeFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>

namespace Engine {

namespace {

// nlohmann refuses to write invalid UTF-8; refuse it when it is stored instead of at Save.
void RequireUtf8(const std::string& text, const char* what)
{
    try {
        (void)nlohmann::json(text).dump();
    } catch (const nlohmann::json::exception&) {
        throw ArgumentException(std::string("Settings ") + what + " is not valid UTF-8");
    }
}

} // namespace

struct SettingsStore::Values {
    nlohmann::json json = nlohmann::json::object();
};

SettingsStore::SettingsStore(std::string filePath)
    : m_FilePath(std::move(filePath)), m_Values(std::make_unique<Values>())
{
    Load();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Load()
{
    std::string text;
    if (!ReadWholeFile(m_FilePath, text)) {
        return; // a first run: no file yet
    }
    try {
        nlohmann::json parsed = nlohmann::json::parse(text);
        if (!parsed.is_object()) {
            throw std::runtime_error("the top level is not an object");
        }
        m_Values->json = std::move(parsed);
    } catch (const std::exception& error) {
        // keep the unreadable file for inspection instead of overwriting it with the next change
        const std::string aside = m_FilePath + ".broken";
        std::rename(m_FilePath.c_str(), aside.c_str());
        Debug::LogError("Settings file " + m_FilePath + " is unreadable (" + error.what() + "); moved to " + aside +
                        " and starting with empty settings");
        m_Values->json = nlohmann::json::object();
    }
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const
{
    std::lock_guard lock(m_Mutex);
    auto it = m_Values->json.find(key);
    if (it == m_Values->json.end() || !it->is_string()) {
        return defaultValue;
    }
    return it->get<std::string>();
}

void SettingsStore::SetString(const std::string& key, const std::string& value)
{
    RequireUtf8(key, "key");
    RequireUtf8(value, "value");
    std::lock_guard lock(m_Mutex);
    m_Values->json[key] = value;
    Changed();
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const
{
    std::lock_guard lock(m_Mutex);
    auto it = m_Values->json.find(key);
    if (it == m_Values->json.end()) {
        return defaultValue;
    }
    // a positive number reads back as unsigned; both count as integers if they fit
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                                    : defaultValue;
    }
    if (it->is_number_integer()) {
        auto value = it->get<std::int64_t>();
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                   ? static_cast<int>(value)
                   : defaultValue;
    }
    return defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value)
{
    RequireUtf8(key, "key");
    std::lock_guard lock(m_Mutex);
    m_Values->json[key] = value;
    Changed();
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const
{
    std::lock_guard lock(m_Mutex);
    auto it = m_Values->json.find(key);
    if (it == m_Values->json.end() || !it->is_number_float()) {
        return defaultValue;
    }
    return static_cast<float>(it->get<double>());
}

void SettingsStore::SetFloat(const std::string& key, float value)
{
    RequireUtf8(key, "key");
    if (!std::isfinite(value)) {
        throw ArgumentException("Settings value for '" + key + "' must be a finite float");
    }
    std::lock_guard lock(m_Mutex);
    // the float's exact value as a double: it prints with a decimal point and reads back bit for bit
    m_Values->json[key] = static_cast<double>(value);
    Changed();
}

bool SettingsStore::HasKey(const std::string& key) const
{
    std::lock_guard lock(m_Mutex);
    return m_Values->json.contains(key);
}

void SettingsStore::DeleteKey(const std::string& key)
{
    std::lock_guard lock(m_Mutex);
    if (m_Values->json.erase(key) > 0) {
        Changed();
    }
}

void SettingsStore::DeleteAll()
{
    std::lock_guard lock(m_Mutex);
    m_Values->json = nlohmann::json::object();
    Changed();
}

void SettingsStore::Save()
{
    std::lock_guard lock(m_Mutex);
    SaveLocked();
}

void SettingsStore::SaveLocked()
{
    WriteFileAtomically(m_FilePath, m_Values->json.dump(2) + "\n", m_Hook);
    m_Dirty = false;
}

void SettingsStore::Changed()
{
    m_Dirty = true;
    if (!m_AutoSave) {
        return;
    }
    try {
        SaveLocked();
    } catch (const IOException& error) {
        // the value stays in memory and goes out with the next successful save
        Debug::LogError(std::string("Settings not saved: ") + error.what());
    }
}

void SettingsStore::SetAutoSave(bool enabled)
{
    std::lock_guard lock(m_Mutex);
    m_AutoSave = enabled;
}

bool SettingsStore::HasUnsavedChanges() const
{
    std::lock_guard lock(m_Mutex);
    return m_Dirty;
}

std::vector<std::string> SettingsStore::Keys() const
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> keys;
    for (const auto& item : m_Values->json.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

void SettingsStore::SetWriteStageHook(WriteStageHook hook)
{
    std::lock_guard lock(m_Mutex);
    m_Hook = std::move(hook);
}

} // namespace Engine
