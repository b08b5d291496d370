// stagehand-wire: a tool for debugging the wire protocol. "encode TYPE" turns one JSON object on
// standard input into the hex of TYPE's encoding; "decode TYPE HEX" prints the message as JSON.
#include <exception>
#include <iostream>
#include <iterator>
#include <string>

#include "MessageJson.h"

namespace {

void PrintHelp(std::ostream& out) {
    out << "usage: stagehand-wire encode TYPE        < JSON object on standard input\n"
           "       stagehand-wire decode TYPE HEX\n"
           "\n"
           "encode prints the lowercase hex of TYPE's encoding; decode prints the message as one\n"
           "JSON object. Keys are the field names. On encode an optional field given is stored\n"
           "through its Set method, and a given \"__tag__\" replaces the tag afterwards; on decode\n"
           "the output holds \"__tag__\" and the fields whose bit is set (every field of a message\n"
           "without a presence byte). Byte arrays are arrays of integers, nested messages nested\n"
           "objects; PtMessagePackage has \"MessageId\" and, with content, \"Content\". Floats print\n"
           "so that they read back to the same bits (\"NaN\", \"Infinity\", \"-Infinity\", or \"0x\"\n"
           "and the 8 hex digits of the bits where JSON has no number).\n"
           "\n"
           "Bad input: the error on standard error, exit code 1.\n"
           "\n"
           "TYPE is one of:\n";
    for (const auto& name : WireTool::TypeNames()) out << "  " << name << "\n";
}

std::vector<uint8_t> ParseHex(const std::string& text) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (text.size() % 2 != 0) throw WireTool::JsonInputError("HEX must have an even number of hex digits");
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) throw WireTool::JsonInputError("HEX holds a character that is not a hex digit");
        out.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return out;
}

std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

int Usage(const std::string& problem) {
    std::cerr << "stagehand-wire: " << problem << "\n";
    std::cerr << "try: stagehand-wire --help\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            PrintHelp(std::cout);
            return 0;
        }
    }
    if (args.empty()) return Usage("missing command (encode or decode)");
    const std::string& command = args[0];
    if (command != "encode" && command != "decode") return Usage("unknown command " + command);
    if (args.size() < 2) return Usage("missing TYPE");
    const std::string& type = args[1];
    if (!WireTool::IsKnownType(type)) return Usage("unknown message type " + type);
    if (command == "encode" && args.size() != 2) return Usage("encode takes TYPE only; the JSON comes on standard input");
    if (command == "decode" && args.size() != 3) return Usage("decode takes TYPE and HEX");

    try {
        if (command == "encode") {
            const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
            WireTool::Json object;
            try {
                object = WireTool::Json::parse(input);
            } catch (const WireTool::Json::parse_error& e) {
                std::cerr << "stagehand-wire: the input is not one JSON object: " << e.what() << "\n";
                return 1;
            }
            std::cout << ToHex(WireTool::EncodeJson(type, object)) << "\n";
        } else {
            const auto bytes = ParseHex(args[2]);
            std::cout << WireTool::DecodeToJson(type, bytes).dump() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
