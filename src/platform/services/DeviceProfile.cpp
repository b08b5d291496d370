// Default device profiles per platform and the "device.json" format.
#include "platform/services/DeviceProfile.h"

#include "platform/core/base/Exceptions.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sys/utsname.h>

namespace Engine {

namespace {

using nlohmann::json;

// Supplies a built-in profile for each platform and turns profiles into JSON text and back.
// Reading starts from a complete base profile: the helper readers look up one member each, keep
// the base's value when it is absent, and throw ArgumentException when it has the wrong kind or
// range. Nothing is kept between calls, and a profile is returned only after the whole document
// has passed, so a caller never receives a half-read one. The member names written and read here
// must stay in step.
DeviceProfile Desktop(std::string model, std::string system)
{
    return DeviceProfile{std::move(model), std::move(system), 1920, 1080, Rect{0, 0, 1920, 1080}, {}};
}

// The running machine: its architecture as the model, kernel name and release as the system.
// The host name is left out on purpose: the model goes into error reports.
DeviceProfile LinuxDesktop()
{
    struct utsname names {};
    // A failed uname leaves nothing to report, so fixed names stand in and the caller still gets a
    // full profile.
    if (::uname(&names) != 0) {
        return Desktop("PC", "Linux");
    }
    // A machine "x86_64" with sysname "Linux" and release "6.1.0" gives the model "PC (x86_64)"
    // and the system "Linux 6.1.0".
    return Desktop(std::string("PC (") + names.machine + ")", std::string(names.sysname) + " " + names.release);
}

json RectToJson(const Rect& rect)
{
    return json{{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

// Only an absent member takes the fallback; one that is present as null or a string throws. The
// where argument puts the path into the message, as in "cutOuts[1].width must be a number".
float NumberMember(const json& object, const char* name, float fallback, const std::string& where)
{
    auto it = object.find(name);
    if (it == object.end()) {
        return fallback;
    }
    // a number past what a float holds has no float to become (the conversion is undefined)
    if (!it->is_number() || !(std::fabs(it->get<double>()) <= std::numeric_limits<float>::max())) {
        throw ArgumentException("device profile: " + where + "." + name + " must be a number");
    }
    return static_cast<float>(it->get<double>());
}

// Members are filled in one by one from base, so a safeArea of {"height": 2000} over 0, 0, 1080,
// 2320 becomes 0, 0, 1080, 2000.
Rect RectFromJson(const json& value, const Rect& base, const std::string& where)
{
    if (!value.is_object()) {
        throw ArgumentException("device profile: " + where + " must be an object with x, y, width, height");
    }
    Rect rect{NumberMember(value, "x", base.x, where), NumberMember(value, "y", base.y, where),
              NumberMember(value, "width", base.width, where), NumberMember(value, "height", base.height, where)};
    // Only the size is checked: a zero width or height passes, and so does a negative x or y.
    if (rect.width < 0 || rect.height < 0) {
        throw ArgumentException("device profile: " + where + " has a negative size");
    }
    return rect;
}

std::string StringMember(const json& object, const char* name, const std::string& fallback)
{
    auto it = object.find(name);
    if (it == object.end()) {
        return fallback;
    }
    if (!it->is_string()) {
        throw ArgumentException(std::string("device profile: ") + name + " must be a string");
    }
    return it->get<std::string>();
}

int SizeMember(const json& object, const char* name, int fallback)
{
    auto it = object.find(name);
    if (it == object.end()) {
        return fallback;
    }
    // The kind is tested first because get on a string would throw the JSON library's own
    // exception. 1080.0 is refused, being stored as floating point, and the upper limit keeps the
    // value within int for the conversion below.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1'000'000) {
        throw ArgumentException(std::string("device profile: ") + name + " must be a whole number of pixels");
    }
    return it->get<int>();
}

} // namespace

DeviceProfile DefaultDeviceProfile(PlatformId platform)
{
    switch (platform) {
    case PlatformId::Android:
        // portrait phone with a centred notch at the top; the safe area keeps clear of it
        return DeviceProfile{"Stagehand Emulated Phone", "Android OS 13 / API-33",  1080, 2400,
                             Rect{0, 0, 1080, 2320},     {Rect{480, 2320, 120, 80}}};
    // The numbers fit together: the safe area ends at 102 + 2289 = 2391, where the notch begins,
    // and 2391 + 141 = 2532 is the top of the screen. The notch is centred, with 332 + 506 + 332 =
    // 1170.
    case PlatformId::IOS:
        // notch at the top and the home indicator at the bottom
        return DeviceProfile{"Stagehand Emulated iPhone", "iOS 17.0", 1170, 2532, Rect{0, 102, 1170, 2289},
                             {Rect{332, 2391, 506, 141}}};
    case PlatformId::WindowsEditor:
    case PlatformId::WindowsPlayer: return Desktop("Stagehand Emulated PC", "Windows 11 (10.0.22631) 64bit");
    case PlatformId::MacEditor:
    case PlatformId::MacPlayer: return Desktop("Stagehand Emulated Mac", "Mac OS X 14.0.0");
    case PlatformId::LinuxEditor:
    case PlatformId::LinuxPlayer: return LinuxDesktop();
    case PlatformId::Web:
        return DeviceProfile{"Stagehand Emulated Browser", "Web", 1280, 720, Rect{0, 0, 1280, 720}, {}};
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new platform has no case.
    return LinuxDesktop();
}

std::string DeviceProfileToJson(const DeviceProfile& profile)
{
    // Made an array from the start so that a profile without cut-outs writes [] and not null,
    // which DeviceProfileFromJson would refuse.
    json cutOuts = json::array();
    for (const Rect& rect : profile.CutOuts) {
        cutOuts.push_back(RectToJson(rect));
    }
    json document{{"deviceModel", profile.DeviceModel},       {"operatingSystem", profile.OperatingSystem},
                  {"screenWidth", profile.ScreenWidth},       {"screenHeight", profile.ScreenHeight},
                  {"safeArea", RectToJson(profile.SafeArea)}, {"cutOuts", cutOuts}};
    // The replace handler writes invalid UTF-8 bytes as the replacement character, where the
    // default handler would throw.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

DeviceProfile DeviceProfileFromJson(const std::string& text, const DeviceProfile& base)
{
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        throw ArgumentException(std::string("device profile is not JSON: ") + error.what());
    }
    // A bare number, a string or an array is valid JSON too, but has no members to look up.
    if (!document.is_object()) {
        throw ArgumentException("device profile must be a JSON object");
    }
    DeviceProfile profile = base;
    profile.DeviceModel = StringMember(document, "deviceModel", base.DeviceModel);
    profile.OperatingSystem = StringMember(document, "operatingSystem", base.OperatingSystem);
    profile.ScreenWidth = SizeMember(document, "screenWidth", base.ScreenWidth);
    profile.ScreenHeight = SizeMember(document, "screenHeight", base.ScreenHeight);
    if (auto it = document.find("safeArea"); it != document.end()) {
        profile.SafeArea = RectFromJson(*it, base.SafeArea, "safeArea");
    } else if (profile.ScreenWidth != base.ScreenWidth || profile.ScreenHeight != base.ScreenHeight) {
        // a new screen without its own safe area: the whole screen is safe
        profile.SafeArea = Rect{0, 0, static_cast<float>(profile.ScreenWidth),
                                static_cast<float>(profile.ScreenHeight)};
        // The base's cut-outs were placed for the old screen. With {"screenWidth": 1440} over the
        // Android default, the safe area becomes 0, 0, 1440, 2400 and the notch goes.
        profile.CutOuts.clear();
    }
    // Must come after the safe area step, which may clear the list; cut-outs given in the text
    // then still count.
    if (auto it = document.find("cutOuts"); it != document.end()) {
        if (!it->is_array()) {
            throw ArgumentException("device profile: cutOuts must be an array");
        }
        // The list replaces the base's as a whole, so an empty array removes every cut-out.
        profile.CutOuts.clear();
        for (std::size_t i = 0; i < it->size(); ++i) {
            // There is no earlier rectangle to build on, so missing members become zero.
            profile.CutOuts.push_back(RectFromJson((*it)[i], Rect{}, "cutOuts[" + std::to_string(i) + "]"));
        }
    }
    return profile;
}

} // namespace Engine
