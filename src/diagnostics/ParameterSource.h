// The configuration parameters as the diagnostics read them. The boot owns the parameter table
// and hands the diagnostics an adapter over it, since the diagnostics sit below the boot.
#pragma once

#include <string>

class IParameterSource {
public:
    virtual ~IParameterSource() = default;
    // The value of the parameter, "" when it is absent.
    virtual std::string getParam(const std::string& key) = 0;
    // Whether the parameter is present.
    virtual bool hasParam(const std::string& key) = 0;
};
