// Command-line checks shared by the sample programs: options come as "--flag value" pairs, a bad
// argument ends the program with exit code 2 and a pointer to its --help, and a number must be
// whole text and within its range.
#pragma once

#include <cstdlib>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace Stagehand::Apps {

class CommandLine {
public:
    // Checks for the program of that name (used in its error lines).
    explicit CommandLine(std::string program) : m_Program(std::move(program)) {}

    // Walks the "--flag value" pairs, handing each to the handler, which returns false for a flag
    // it does not know; "--help" or "-h" prints the usage and exits with code 0.
    void ForEachOption(int argc, char** argv, const char* usage,
                       const std::function<bool(const std::string& flag, const std::string& value)>& handle) const
    {
        for (int at = 1; at < argc; ++at) {
            std::string flag = argv[at];
            if (flag == "--help" || flag == "-h") {
                std::cout << usage;
                std::exit(0);
            }
            if (at + 1 >= argc) Fail("unknown option or missing value: " + flag);
            std::string value = argv[++at];
            if (!handle(flag, value)) Fail("unknown option: " + flag);
        }
    }

    // Prints the message and where to find the usage, then exits with code 2.
    [[noreturn]] void Fail(const std::string& message) const
    {
        std::cerr << m_Program << ": " << message << "\n(see " << m_Program << " --help)\n";
        std::exit(2);
    }

    // The number that the whole text spells, when it lies from low to high; else Fail.
    double Number(const std::string& flag, const std::string& text, double low, double high) const
    {
        try {
            std::size_t used = 0;
            double value = std::stod(text, &used);
            if (used != text.size() || !(value >= low && value <= high))
                throw std::invalid_argument(text);
            return value;
        } catch (const std::exception&) {
            Fail(flag + " wants a number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                 text + "'");
        }
    }

private:
    std::string m_Program;
};

} // namespace Stagehand::Apps
