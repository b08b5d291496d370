// Command-line checks shared by the sample programs: a bad argument ends the program with exit
// code 2 and a pointer to its --help; a number must be whole text and within its range.
#pragma once

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace Stagehand::Apps {

class CommandLine {
public:
    // Checks for the program of that name (used in its error lines).
    explicit CommandLine(std::string program) : m_Program(std::move(program)) {}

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
