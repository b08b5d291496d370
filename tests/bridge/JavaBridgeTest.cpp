// The Java bridge against a real JVM: argument kinds and overloads, UTF-8 text both ways, boolean
// results, and every failure reported as an error with the bridge still usable afterwards.
#include "BridgeFixture.h"

#include "platform/bridge/JvmLibrary.h"

#include <thread>

namespace {

using Engine::JavaArg;
using Engine::JavaBridge;
using Engine::JavaObject;

class JavaBridgeTest : public BridgeTest::JvmFixture {
protected:
    JavaObject NewProbe()
    {
        auto probe = JavaBridge::Construct("stagehand.bridgetest.Probe");
        EXPECT_TRUE(probe.Ok()) << probe.Error();
        return std::move(probe.Value());
    }
    // Reads the probe's text, which names the overload that ran and its argument, as in "int:-7".
    // An error comes back in angle brackets, so it shows up in the failed comparison instead of
    // passing for a real record.
    static std::string Last(const JavaObject& probe)
    {
        auto text = probe.ToText();
        return text ? text.Value() : "<" + text.Error() + ">";
    }
};

// Does not use the fixture, so it runs even where no JVM can be started.
TEST(JvmLibraryTest, NoLibjvmIsTheNoBridgeResult)
{
    std::string detail;
    // Each candidate fails in its own way: a path that does not exist, an empty entry, and a
    // library that loads but has no JVM entry point. The detail text must name the ones that were
    // tried, while the error itself stays the fixed kNoJavaBridge.
    auto library = Engine::OpenJvmLibrary({"/nonexistent/lib/server/libjvm.so", "", "libc.so.6"}, &detail);
    EXPECT_FALSE(library.Ok());
    EXPECT_EQ(library.Error(), Engine::kNoJavaBridge);
    EXPECT_NE(detail.find("/nonexistent/lib/server/libjvm.so"), std::string::npos) << detail;
    EXPECT_NE(detail.find("libc.so.6: no invocation interface"), std::string::npos) << detail;
}

TEST_F(JavaBridgeTest, ArgumentsChooseTheOverloadAndArriveIntact)
{
    struct Case {
        const char* method;
        JavaArg arg;
        const char* expected;
    } cases[] = {
        {"take", JavaArg("plain"), "String:plain"},
        {"take", JavaArg(""), "String:"},
        {"take", JavaArg("登录 ünï 😀"), "String:登录 ünï 😀"},
        {"take", JavaArg(-7), "int:-7"},
        {"takeLong", JavaArg(2147483647), "long:2147483647"},
        {"takeObject", JavaArg("as object"), "Object:as object"},
        {"takeObject", JavaArg::Null(), "Object:null"},
    };
    JavaObject probe = NewProbe();
    // One probe serves all rows, so its record has to be read after each call, before the next one
    // overwrites it.
    for (const Case& c : cases) {
        auto done = probe.Call(c.method, {c.arg});
        ASSERT_TRUE(done.Ok()) << c.method << ": " << done.Error();
        EXPECT_EQ(Last(probe), c.expected) << c.method;
    }
    // A null among several arguments must still leave the method to be found by the other
    // argument.
    ASSERT_TRUE(probe.Call("takeBoth", {"x", nullptr}).Ok());
    EXPECT_EQ(Last(probe), "both:x,null");
}

TEST_F(JavaBridgeTest, BooleanResultsAndDiscardedResults)
{
    JavaObject probe = NewProbe();
    EXPECT_TRUE(probe.CallBool("isEven", {4}).Value());
    EXPECT_FALSE(probe.CallBool("isEven", {3}).Value());
    EXPECT_TRUE(probe.CallBool("isEmpty", {""}).Value());
    // a result nobody asked for is dropped, the call still happens
    ASSERT_TRUE(probe.Call("length", {"abc"}).Ok());
    EXPECT_EQ(Last(probe), "length:3");
}

TEST_F(JavaBridgeTest, StaticCallsReturningObjects)
{
    auto probeClass = JavaBridge::FindClass("stagehand.bridgetest.Probe");
    ASSERT_TRUE(probeClass.Ok()) << probeClass.Error();
    auto made = probeClass.Value().CallStaticObject("create");
    ASSERT_TRUE(made.Ok()) << made.Error();
    EXPECT_FALSE(made.Value().IsNull());
    // A Java method that returns null is a successful call with a null handle, not an error.
    auto none = probeClass.Value().CallStaticObject("nothing");
    ASSERT_TRUE(none.Ok()) << none.Error();
    EXPECT_TRUE(none.Value().IsNull());
    probeClass.Value().Release();
    EXPECT_TRUE(probeClass.Value().IsNull());
}

TEST_F(JavaBridgeTest, FailuresAreErrorsAndTheBridgeCarriesOn)
{
    JavaObject probe = NewProbe();
    auto probeClass = JavaBridge::FindClass("stagehand.bridgetest.Probe");
    ASSERT_TRUE(probeClass.Ok());

    // The failing calls run while this array is filled, in the order written, so all of them have
    // happened before the first message is checked and before the probe is used again.
    struct Case {
        const char* what;
        std::string error;
        const char* mentions;
    } cases[] = {
        {"unknown class", JavaBridge::FindClass("stagehand.bridgetest.Missing").Error(),
         "stagehand.bridgetest.Missing"},
        {"no default constructor", JavaBridge::Construct("stagehand.bridgetest.NoDefaultConstructor").Error(),
         "no public constructor without arguments"},
        {"unknown method", probe.Call("absent").Error(), "stagehand.bridgetest.Probe.absent taking ()"},
        {"wrong argument kinds", probe.Call("isEven", {"four"}).Error(), "isEven taking (String)"},
        {"null for a primitive", probe.Call("isEven", {nullptr}).Error(), "isEven taking (null)"},
        {"bool from an int method", probe.CallBool("length", {"abc"}).Error(), "returns int, not boolean"},
        {"object from a primitive", probeClass.Value().CallStaticObject("number").Error(),
         "returns int, not an object"},
        {"static call of an instance method", probeClass.Value().CallStaticObject("toString").Error(),
         "no public static method"},
        {"Java exception", probe.Call("fail", {"boom"}).Error(), "java.lang.IllegalStateException: boom"},
    };
    // Only a part of each message is compared. For a method that was not found, that part includes
    // the argument kinds, such as "(String)" or "(null)", which show why no overload matched.
    for (const Case& c : cases) EXPECT_NE(c.error.find(c.mentions), std::string::npos) << c.what << ": " << c.error;

    // after all that the same handle still works
    ASSERT_TRUE(probe.Call("take", {"still here"}).Ok());
    EXPECT_EQ(Last(probe), "String:still here");
}

TEST_F(JavaBridgeTest, ReleasedHandlesReadNullAndRefuseCalls)
{
    JavaObject probe = NewProbe();
    JavaObject moved = std::move(probe);
    // Moving transfers the Java reference, so the source reads as null and only the new handle has
    // something to release.
    EXPECT_TRUE(probe.IsNull());
    moved.Release();
    EXPECT_TRUE(moved.IsNull());
    // A call on a released handle comes back as an error and never reaches the Java object.
    EXPECT_FALSE(moved.Call("take", {"x"}).Ok());
    EXPECT_FALSE(moved.ToText().Ok());
    moved.Release(); // twice is harmless
}

// Released by the process's end, after the main thread's own attachment is gone.
JavaObject g_heldUntilExit;

TEST_F(JavaBridgeTest, HandlesWorkAndAreReleasedOnAnyThread)
{
    JavaObject probe = NewProbe();
    std::string error;
    // The worker uses a handle made on the main thread and also creates one that outlives it, so
    // handles must not be tied to the thread that made them.
    std::thread worker([&] {
        auto done = probe.Call("take", {"from a worker"});
        if (!done) error = done.Error();
        g_heldUntilExit = NewProbe();
    });
    // The join has to come before the checks, because the worker writes to the error text and the
    // probe without a lock.
    worker.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(Last(probe), "String:from a worker");
    // dropped on a thread that never called Java
    std::thread([dropped = std::move(probe)] {}).join();
    EXPECT_FALSE(g_heldUntilExit.IsNull());
}

TEST_F(JavaBridgeTest, ConfigurationIsRefusedOnceTheJvmRuns)
{
    // The fixture has already started the JVM, so even default options are turned down, and the
    // refusal must leave the bridge available.
    EXPECT_FALSE(JavaBridge::Configure({}));
    EXPECT_TRUE(JavaBridge::IsAvailable());
}

} // namespace
