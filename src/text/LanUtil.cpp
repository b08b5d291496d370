// The localised text table, placeholder filling and display length.
#include "text/LanUtil.h"

#include "platform/core/TextEncoding.h"
#include "text/TextScan.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <string_view>

// Keeps a table of display texts and fills templates with values. setData cuts the language text
// into lines and AddLine turns them into entries, which getValue reads until clearData drops the
// table. The formateStr overloads and StringProfile assemble their text in static buffers and
// return a copy, so a result outlives the next call. The replace steps also share one scratch
// string, which is why text-building calls must not overlap.
std::string LanUtil::abc1;
std::string LanUtil::abc2;
std::string LanUtil::abc3;
std::string LanUtil::abc4;
std::unique_ptr<std::map<std::string, std::string>> LanUtil::keyValue;

namespace {

// The second buffer of the replace steps; only one text-building call runs at a time.
std::string scratch;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Adds one line of a language file to the table.
void AddLine(std::map<std::string, std::string>& table, std::string_view rawLine)
{
    std::string line;
    // The two characters \n in the file become a real line break here, after setData has split the
    // lines, so an escaped break cannot cut an entry in two.
    TextScan::ReplaceAllInto(rawLine, "\\n", "\n", line);
    if (TextScan::Trim(line).empty()) return;

    std::vector<std::string_view> parts;
    std::string_view rest = line;
    while (true) {
        std::size_t eq = rest.find('=');
        // The parts are views into line, so line must stay unchanged until the entry is stored.
        parts.push_back(rest.substr(0, eq));
        if (eq == std::string_view::npos) break;
        rest = rest.substr(eq + 1);
    }
    std::string value;
    // "k=" also gives two parts and stores an empty text. "k=x=y" gives three, and the value is
    // joined again as "x=y".
    if (parts.size() == 2) {
        value = parts[1];
    } else if (parts.size() == 3) {
        value.append(parts[1]).append("=").append(parts[2]);
    } else {
        return; // no "=" at all, or more than one "=" inside the value
    }
    // The key is stored untrimmed, so "name = x" is found under "name " with the space, and its
    // text is " x".
    table.emplace(std::string(parts[0]), std::move(value)); // the first line of a key wins
}

} // namespace

void LanUtil::setData(const std::string& content)
{
    // The table is created even when the content turns out empty; from then on getValue answers an
    // unknown key with the key itself instead of "".
    if (!keyValue) keyValue = std::make_unique<std::map<std::string, std::string>>();
    std::string_view text = content;
    // a file read with its byte order mark would otherwise glue it to the first key
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    text = TextScan::Trim(text);
    if (text.empty()) return;

    std::string unified;
    // Without this step each value from a file with Windows line ends would keep a trailing
    // carriage return.
    TextScan::ReplaceAllInto(text, "\r\n", "\n", unified);
    std::string_view rest = unified;
    while (true) {
        std::size_t end = rest.find('\n');
        AddLine(*keyValue, rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
}

std::string LanUtil::getValue(const std::string& key)
{
    if (!keyValue) return "";
    auto found = keyValue->find(key);
    return found != keyValue->end() ? found->second : key;
}

std::string LanUtil::getValue(int key) { return std::to_string(key); }

std::string LanUtil::formateStr(const std::vector<std::string>& arr)
{
    abc1.clear();
    if (arr.empty()) return abc1;
    abc1.append(arr[0]);
    std::string placeholder;
    for (std::size_t i = 1; i < arr.size(); ++i) {
        placeholder = "{" + std::to_string(i) + "}";
        // Later rounds also scan text put in by earlier ones: {"{1}", "{2}", "x"} yields "x". The
        // closing brace keeps "{1}" from matching inside "{10}".
        TextScan::ReplaceAll(abc1, placeholder, arr[i], scratch);
    }
    return abc1;
}

std::string LanUtil::formateStr(const std::string& str, const std::map<std::string, Object>& dic)
{
    abc4.clear();
    abc4.append(str);
    // The map is walked in key order, so a value that contains the placeholder of a later key is
    // filled in as well, while one naming an earlier key stays as it is.
    for (const auto& [key, value] : dic) {
        // Skipping leaves the placeholder visible in the result; passing the null on to ObjectText
        // would erase it.
        if (std::holds_alternative<std::monostate>(value)) continue;
        TextScan::ReplaceAll(abc4, "{" + key + "}", ObjectText(value), scratch);
    }
    return abc4;
}

std::string LanUtil::formateStr(const std::string& str, const std::map<std::string, std::string>& dic)
{
    abc3.clear();
    abc3.append(str);
    for (const auto& [key, value] : dic) TextScan::ReplaceAll(abc3, "{" + key + "}", value, scratch);
    return abc3;
}

int LanUtil::getStrLen(const std::string& str)
{
    int length = 0;
    // A character outside the basic plane is two surrogate units, both above 254, so it counts 4.
    // An accented Latin letter such as U+00E9 (233) counts 1.
    for (char16_t unit : Engine::Utf8ToUtf16(str)) length += unit > 254 ? 2 : 1;
    return length;
}

bool LanUtil::isNumber(const std::string& str)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(str.data());
    std::int32_t i = 0, length = static_cast<std::int32_t>(str.size());
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT yields a negative value for malformed UTF-8, so broken text is not a number.
        if (c < 0) return false;
        auto kind = u_charType(c);
        // Signs and decimal points are not number characters, so "-5" and "1.5" give false.
        if (kind != U_DECIMAL_DIGIT_NUMBER && kind != U_LETTER_NUMBER && kind != U_OTHER_NUMBER) return false;
    }
    return true;
}

std::string LanUtil::StringProfile(const std::vector<std::string>& arr)
{
    abc2.clear();
    for (const auto& part : arr) abc2.append(part);
    return abc2;
}

std::string LanUtil::ObjectText(const Object& value)
{
    struct Text {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(double number) const
        {
            char buffer[32];
            // This form of to_chars writes the shortest text that reads back as the same double,
            // at most 24 characters, so the buffer is large enough. 5.0 becomes "5".
            auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
            return std::string(buffer, result.ptr);
        }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
    };
    return std::visit(Text{}, value);
}

void LanUtil::clearData() { keyValue.reset(); }
