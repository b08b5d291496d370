// Starts the embedded JVM once per process over the stand-in classes; a test without a JVM says
// why and skips.
#pragma once

#include "platform/bridge/JavaBridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace BridgeTest {

// The stand-in's record of calls since the last read, one call a line.
inline std::string DrainCalls()
{
    auto record = Engine::JavaBridge::FindClass("stagehand.bridgetest.CallRecord");
    if (!record) return "<" + record.Error() + ">";
    auto text = record.Value().CallStaticObject("drain");
    if (!text) return "<" + text.Error() + ">";
    auto value = text.Value().ToText();
    return value ? value.Value() : "<" + value.Error() + ">";
}

class JvmFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string classes = STAGEHAND_BRIDGE_TEST_CLASSES;
        if (classes.empty()) GTEST_SKIP() << "no javac at build time: the stand-in Java classes are missing";
        Engine::JavaBridgeOptions options;
        options.classPath = classes;
        // STAGEHAND_BRIDGE_TEST_JVM=<path of a libjvm> picks the JVM (a wrong path shows the skip)
        if (const char* jvm = std::getenv("STAGEHAND_BRIDGE_TEST_JVM")) options.jvmLibraryCandidates = {jvm};
        Engine::JavaBridge::Configure(options); // refused once the JVM runs, which is fine
        if (auto started = Engine::JavaBridge::Start(); !started)
            GTEST_SKIP() << started.Error() << " (" << Engine::JavaBridge::UnavailableDetail() << "): skipping";
        DrainCalls();
    }
};

} // namespace BridgeTest
