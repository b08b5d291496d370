// Typed values read out of a parsed JSON tree by a dotted path ("items.0.name"): a segment
// steps into a map by name or into a list by index.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class JsonUtil {
public:
    // The text of the last number read by getInt or getInt64 ("0" when its path had no node).
    static inline std::string temp;

    // One step: a list's element at the index key, a map's value under key; null otherwise, also
    // for a missing entry, an index that is not a number or lies outside the list, or a JSON null.
    static const nlohmann::json* getMiniValue(const nlohmann::json* data, const std::string& key);
    // The node at the dotted path, or null as soon as a step finds nothing.
    static const nlohmann::json* getMiniObject(const nlohmann::json* data, const std::string& key);
    // The text of the node at the path (a string as it is, anything else as JSON), or nothing.
    static std::optional<std::string> getString(const nlohmann::json* data, const std::string& key);
    // The node's text as a decimal int32; 0 when the path has no node. Text that is no int32
    // raises Engine::InvalidCastException.
    static std::int32_t getInt(const nlohmann::json* data, const std::string& key);
    // The same as an int64.
    static std::int64_t getInt64(const nlohmann::json* data, const std::string& key);
    // The node's text as a float; 0 when the path has no node. Text that is no number raises
    // Engine::InvalidCastException.
    static float getFloat(const nlohmann::json* data, const std::string& key);

    // The same operations on a tree held by reference.
    static const nlohmann::json* getMiniObject(const nlohmann::json& data, const std::string& key)
    {
        return getMiniObject(&data, key);
    }
    static std::optional<std::string> getString(const nlohmann::json& data, const std::string& key)
    {
        return getString(&data, key);
    }
    static std::int32_t getInt(const nlohmann::json& data, const std::string& key) { return getInt(&data, key); }
    static std::int64_t getInt64(const nlohmann::json& data, const std::string& key) { return getInt64(&data, key); }
    static float getFloat(const nlohmann::json& data, const std::string& key) { return getFloat(&data, key); }
};
