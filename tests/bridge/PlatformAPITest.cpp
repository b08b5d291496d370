// The channel SDK bridge against the stand-in SDK classes in a real JVM: the order of init, init
// once (also from two threads at once), what each call passes and the two boolean answers.
#include "BridgeFixture.h"

#include "boot/APIConst.h"
#include "boot/PlatformAPI.h"
#include "platform/core/Debug.h"

#include <latch>
#include <thread>
#include <vector>

namespace {

using MVSDKIOS::ChannelAPI::APIConst;
using MVSDKIOS::ChannelAPI::PlatformAPI;

// Each test drives the static PlatformAPI and then compares the text from DrainCalls, one line for
// each call that reached the SDK, with the exact sequence it expects. Since PlatformAPI keeps its
// instance in static state, it is released both before and after a test, so that init starts from
// nothing each time. Error lines go through a log hook into errors_, which shows whether a call
// was refused or went through quietly. DrainCalls also empties the record, so each comparison
// covers just the calls since the previous one.
class PlatformAPITest : public BridgeTest::JvmFixture {
protected:
    void SetUp() override
    {
        BridgeTest::JvmFixture::SetUp();
        // A skip in the base SetUp does not leave this function, so it must return by itself;
        // hook_ then stays -1.
        if (IsSkipped()) return;
        PlatformAPI::release();
        hook_ = Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Error) errors_.push_back(message);
        });
    }
    void TearDown() override
    {
        Engine::Debug::RemoveLogHook(hook_);
        PlatformAPI::release();
    }
    void InitSdk()
    {
        PlatformAPI::init(R"({"appId":"42"})");
        // Throws away the four lines init records, so a test sees its own calls alone.
        BridgeTest::DrainCalls();
    }

    int hook_ = -1;
    std::vector<std::string> errors_;
};

TEST_F(PlatformAPITest, InitFetchesTheSingletonThenNamesAndStartsTheCallbackOnce)
{
    PlatformAPI::init(R"({"appId":"42"})");
    EXPECT_EQ(BridgeTest::DrainCalls(), "getInstance\n"
                                        "new VexaCallback\n"
                                        "setVexaObjName SDKInterface\n"
                                        "initPlatform {\"appId\":\"42\"}");
    EXPECT_FALSE(PlatformAPI::sPlatInst.IsNull());

    // The second init has a different config, yet records no call and logs no error: the first
    // config stays in force.
    PlatformAPI::init(R"({"appId":"other"})");
    EXPECT_EQ(BridgeTest::DrainCalls(), "");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PlatformAPITest, InitFromTwoThreadsAtOnceRunsOnce)
{
    // The latch holds each thread until both have arrived, so the two init calls overlap as
    // closely as possible. A second run of init would show up as repeated lines below.
    std::latch start(2);
    auto initOnce = [&start] {
        start.arrive_and_wait();
        PlatformAPI::init("{}");
    };
    std::thread first(initOnce);
    std::thread second(initOnce);
    first.join();
    second.join();
    EXPECT_EQ(BridgeTest::DrainCalls(), "getInstance\nnew VexaCallback\nsetVexaObjName SDKInterface\ninitPlatform {}");
}

TEST_F(PlatformAPITest, BooleanAnswersComeFromTheSdk)
{
    InitSdk();
    EXPECT_TRUE(PlatformAPI::isFuncAvailable(APIConst::FuncLogin));
    EXPECT_FALSE(PlatformAPI::isFuncAvailable(APIConst::FuncOpenBBS));
    EXPECT_TRUE(PlatformAPI::callFunction(APIConst::FuncUserCenter, R"({"page":1})"));
    EXPECT_FALSE(PlatformAPI::callFunction(APIConst::FuncRealName, "{}"));
    EXPECT_EQ(BridgeTest::DrainCalls(),
              "isFuncAvailable 2\nisFuncAvailable 31\ncallFunction 20 {\"page\":1}\ncallFunction 10 {}");
}

TEST_F(PlatformAPITest, CallsPassTheirArgumentsInOrder)
{
    InitSdk();
    PlatformAPI::login({{"mode", "wechat"}, {"password", "secret"}, {"channel", 7}});
    // Of the map's entries only mode reaches the SDK; without one the key is still sent, with null
    // as its value.
    PlatformAPI::login({{"channel", 7}});
    PlatformAPI::logout(R"({"userId":"u1"})");
    PlatformAPI::openAppPage("bbs", R"({"tab":2})");
    PlatformAPI::onExit();
    EXPECT_EQ(BridgeTest::DrainCalls(), "login {\"mode\":\"wechat\"}\n"
                                        "login {\"mode\":null}\n"
                                        "logout {\"userId\":\"u1\"}\n"
                                        "openAppPage bbs {\"tab\":2} null\n"
                                        "onExit");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PlatformAPITest, CallsBeforeInitReachNothingAndSayWhy)
{
    EXPECT_FALSE(PlatformAPI::isFuncAvailable(APIConst::FuncLogin));
    PlatformAPI::login({{"mode", "guest"}});
    EXPECT_EQ(BridgeTest::DrainCalls(), "");
    // One error for each of the two refused calls. The assertion stops the test before errors_[0]
    // could be read from an empty vector.
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[0].find("not initialised"), std::string::npos) << errors_[0];
}

} // namespace
