// Comparing a rendered picture with a reference PNG committed beside its test, with a tolerance:
// driver updates may move edge pixels by a step, so a few pixels may differ by a few steps.
// With STAGEHAND_UPDATE_REFERENCES=1 in the environment the picture is written as the new
// reference instead (look at it before committing it). On a mismatch the picture is written
// beside the test's working folder as "<reference name>.actual.png" to look at.
#pragma once

#include "platform/render/PngCodec.h"
#include "platform/render/RgbaImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace TestSupport {

struct PictureDifference {
    bool sameSize = false;
    int pixelsOff = 0;   // pixels where some channel differs by more than the step tolerance
    int largestStep = 0; // the largest difference of any channel
};

// How two pictures differ, channel by channel.
inline PictureDifference ComparePictures(const Engine::RgbaImage& a, const Engine::RgbaImage& b, int steps)
{
    PictureDifference difference;
    difference.sameSize = a.width == b.width && a.height == b.height && a.pixels.size() == b.pixels.size();
    if (!difference.sameSize) return difference;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
        difference.largestStep = std::max(difference.largestStep, worst);
        if (worst > steps) ++difference.pixelsOff;
    }
    return difference;
}

// Success when at most `pixelsAllowed` pixels differ from the reference by more than `steps`.
inline ::testing::AssertionResult MatchesReference(const Engine::RgbaImage& actual, const std::string& referencePath,
                                                   int steps = 3, int pixelsAllowed = 16)
{
    const char* update = std::getenv("STAGEHAND_UPDATE_REFERENCES");
    if (update && std::strcmp(update, "1") == 0) {
        Engine::Png::WriteFile(actual, referencePath);
        return ::testing::AssertionSuccess() << "wrote " << referencePath;
    }
    if (!std::filesystem::exists(referencePath))
        return ::testing::AssertionFailure()
               << "no reference picture " << referencePath << " (run with STAGEHAND_UPDATE_REFERENCES=1 to make it)";
    Engine::RgbaImage reference = Engine::Png::ReadFile(referencePath);
    PictureDifference difference = ComparePictures(actual, reference, steps);
    if (difference.sameSize && difference.pixelsOff <= pixelsAllowed) return ::testing::AssertionSuccess();
    std::string actualPath = std::filesystem::path(referencePath).filename().replace_extension(".actual.png").string();
    Engine::Png::WriteFile(actual, actualPath);
    if (!difference.sameSize)
        return ::testing::AssertionFailure()
               << "size " << actual.width << "x" << actual.height << " against " << reference.width << "x"
               << reference.height << "; wrote " << std::filesystem::absolute(actualPath);
    return ::testing::AssertionFailure() << difference.pixelsOff << " pixels differ by more than " << steps
                                         << " steps (largest " << difference.largestStep << ", allowed "
                                         << pixelsAllowed << " pixels); wrote "
                                         << std::filesystem::absolute(actualPath);
}

} // namespace TestSupport
