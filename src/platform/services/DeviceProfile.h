// What an emulated device is like: model, operating system, screen, safe area and cut-outs.
// Each platform has a default; a device folder may hold its own in "device.json", so that the
// demo's phone can be given another screen without rebuilding anything.
#pragma once

#include "platform/math/Rect.h"
#include "platform/services/PlatformId.h"

#include <string>
#include <vector>

namespace Engine {

struct DeviceProfile {
    std::string DeviceModel;
    std::string OperatingSystem;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    Rect SafeArea;
    std::vector<Rect> CutOuts;
};

// The profile a platform gets when its folder holds none. Android: "Stagehand Emulated Phone",
// "Android OS 13 / API-33", 1080 x 2400 with a notch; Linux: the running kernel (uname).
DeviceProfile DefaultDeviceProfile(PlatformId platform);

// The profile as JSON text (the "device.json" format).
std::string DeviceProfileToJson(const DeviceProfile& profile);

// Reads a "device.json" text over base: members that are present replace base's values, the
// rest keep them. Throws Engine::ArgumentException with the reason when the text is not JSON,
// a member has the wrong kind, or a size is negative.
DeviceProfile DeviceProfileFromJson(const std::string& text, const DeviceProfile& base);

} // namespace Engine
