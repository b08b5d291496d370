// Dotted-path reads over a parsed JSON tree.
#include "text/JsonUtil.h"

#include "platform/core/base/Exceptions.h"
#include "text/TextScan.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

// The text of a node as the getters read it.
std::string NodeText(const nlohmann::json& node)
{
    // A string node is returned without its JSON quotes, so the string "12" and the number 12 both
    // reach the parsers as 12. dump() would keep the quotes and the parse would then fail.
    if (node.is_string()) return node.get<std::string>();
    return node.dump();
}

// The trimmed text without a leading "+", which from_chars does not take; nothing when the
// sign is followed by another ("+-5" is no number, though from_chars would read the "-5").
std::optional<std::string_view> WithoutPlus(std::string_view text)
{
    text = TextScan::Trim(text);
    if (text.empty() || text.front() != '+') return text;
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    return text;
}

// A decimal integer with an optional sign and surrounding white space, or nothing.
template <class Int>
std::optional<Int> ParseInteger(std::string_view whole)
{
    const auto plusless = WithoutPlus(whole);
    // Blank text and a lone "+" both end up empty here and count as no number.
    if (!plusless || plusless->empty()) return std::nullopt;
    const std::string_view text = *plusless;
    Int value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12abc" or "3.0". A value outside Int, such as 2147483648 for an int32, fails through error
    // instead.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class Int>
Int ReadInteger(const nlohmann::json* data, const std::string& key, const char* what)
{
    const nlohmann::json* node = JsonUtil::getMiniObject(data, key);
    // The text is stored before it is parsed, so after a throw JsonUtil::temp still holds the
    // refused text. Each integer read overwrites it; getFloat leaves it alone.
    JsonUtil::temp = node ? NodeText(*node) : "0";
    if (!node) return 0;
    if (auto value = ParseInteger<Int>(JsonUtil::temp)) return *value;
    throw Engine::InvalidCastException("JsonUtil: \"" + JsonUtil::temp + "\" at \"" + key + "\" is not " + what);
}

} // namespace

const nlohmann::json* JsonUtil::getMiniValue(const nlohmann::json* data, const std::string& key)
{
    if (!data) return nullptr;
    const nlohmann::json* found = nullptr;
    if (data->is_array()) {
        // The key goes through the same parser as values, so "1", "+1" and "01" all select element
        // 1. The sign is tested before the cast, since -1 as a size_t would become a huge index.
        auto index = ParseInteger<std::int32_t>(key);
        if (index && *index >= 0 && static_cast<std::size_t>(*index) < data->size())
            found = &(*data)[static_cast<std::size_t>(*index)];
    } else if (data->is_object()) {
        auto entry = data->find(key);
        if (entry != data->end()) found = &*entry;
    }
    // A JSON null is turned into a null pointer, so the getters treat it like a missing entry and
    // give 0 or nothing.
    return found && !found->is_null() ? found : nullptr;
}

const nlohmann::json* JsonUtil::getMiniObject(const nlohmann::json* data, const std::string& key)
{
    const nlohmann::json* node = data;
    std::string_view rest = key;
    while (node) {
        std::size_t dot = rest.find('.');
        // When no dot is left, substr takes the whole rest as the last segment. "items.0.name"
        // therefore makes three steps: "items", "0", "name". Each dot separates, so a map name
        // that itself contains a dot cannot be reached.
        node = getMiniValue(node, std::string(rest.substr(0, dot)));
        if (dot == std::string_view::npos) break;
        rest = rest.substr(dot + 1);
    }
    return node;
}

std::optional<std::string> JsonUtil::getString(const nlohmann::json* data, const std::string& key)
{
    const nlohmann::json* node = getMiniObject(data, key);
    if (!node) return std::nullopt;
    return NodeText(*node);
}

std::int32_t JsonUtil::getInt(const nlohmann::json* data, const std::string& key)
{
    return ReadInteger<std::int32_t>(data, key, "an int32");
}

std::int64_t JsonUtil::getInt64(const nlohmann::json* data, const std::string& key)
{
    return ReadInteger<std::int64_t>(data, key, "an int64");
}

float JsonUtil::getFloat(const nlohmann::json* data, const std::string& key)
{
    const nlohmann::json* node = getMiniObject(data, key);
    if (!node) return 0.0f;
    std::string text = NodeText(*node);
    const auto plusless = WithoutPlus(text);
    // A refused sign pair such as "+-5" becomes an empty view, so it takes the same throw as blank
    // text.
    const std::string_view digits = plusless.value_or(std::string_view());
    double value = 0.0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // An out-of-range result passes this test on purpose, because the text is still a well-formed
    // number.
    if (digits.empty() || end != digits.data() + digits.size() || error == std::errc::invalid_argument)
        throw Engine::InvalidCastException("JsonUtil: \"" + text + "\" at \"" + key + "\" is not a float");
    // from_chars leaves value untouched when out of range, so without this step "1e999" would read
    // as 0. The copy gives strtod the terminating zero that a view lacks.
    if (error == std::errc::result_out_of_range) // strtod gives the signed infinity or zero
        value = std::strtod(std::string(digits).c_str(), nullptr);
    // beyond the float range reads as infinity, as a float parse gives
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max())
        value = std::copysign(std::numeric_limits<double>::infinity(), value);
    // A finite double such as 1e39 does not fit a float and has become infinity by now; casting it
    // directly would be undefined behaviour.
    return static_cast<float>(value);
}
