// The localised text table that the game module loads from its language file, placeholder
// filling, display length, and the framework's shared-buffer string concatenation.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class LanUtil {
public:
    // A value of the object-valued placeholder map; std::monostate is a null value (skipped).
    using Object = std::variant<std::monostate, std::string, std::int64_t, double, bool>;

    // Adds the entries of a language file to the table (created on first use); a key already
    // present keeps its first text.
    static void setData(const std::string& content);
    // The text of a key: "" before any setData, the key itself when it is not in the table.
    static std::string getValue(const std::string& key);
    // The decimal text of the number (no look-up).
    static std::string getValue(int key);

    // arr[0] with "{1}", "{2}", ... replaced by arr[1], arr[2], ... in that order.
    static std::string formateStr(const std::vector<std::string>& arr);
    // str with every "{key}" replaced by the value's text, entry by entry; null values are skipped.
    static std::string formateStr(const std::string& str, const std::map<std::string, Object>& dic);
    // str with every "{key}" replaced by the value, entry by entry.
    static std::string formateStr(const std::string& str, const std::map<std::string, std::string>& dic);

    // Display length: each UTF-16 code unit above 254 counts 2, every other one 1.
    static int getStrLen(const std::string& str);
    // True when every character is a Unicode number character (true for "").
    static bool isNumber(const std::string& str);
    // The concatenation of the parts, built in one reused buffer.
    static std::string StringProfile(const std::vector<std::string>& arr);

    // The text of an object-map value as the placeholders show it ("" for null).
    static std::string ObjectText(const Object& value);
    // Forgets the table, so that getValue answers "" again (tests, a language switch).
    static void clearData();

    // Carried for the game module; not used.
    static inline std::int32_t index = 0;

private:
    // The four reused buffers, one per text-building operation.
    static std::string abc1;
    static std::string abc2;
    static std::string abc3;
    static std::string abc4;
    // The text table; null until the first setData.
    static std::unique_ptr<std::map<std::string, std::string>> keyValue;
};
