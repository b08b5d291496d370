// Puts the process-wide boot state back to its start (the parameter table, the locations, the
// file lists, the session data), and gives each test a fresh emulated device in a temporary
// folder, so that tests never see each other's state.
#pragma once

#include "boot/FileVersionManager.h"
#include "boot/GameConfigParams.h"
#include "boot/SceneData.h"
#include "boot/UrlManager.h"
#include "platform/core/Debug.h"
#include "platform/services/Device.h"
#include "support/TestFolderName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace BootTest {

inline void ResetBootStatics()
{
    GameConfigParams::dispose();
    GameConfigParams::DllMD5.clear();
    GameConfigParams::m_aotMD5.clear();
    UrlManager::Reset();
    FileVersionManager::allFilesDic.clear();
    FileVersionManager::allFilesInlayDic.clear();
    FileVersionManager::modelUpdateDic.clear();
    FileVersionManager::modelUpdateListDic.clear();
    FileVersionManager::Instance().m_ignoreUpdateFileDic.clear();
    SceneData::_channelID.clear();
    SceneData::isPackageAll = false;
    SceneData::assembly.reset();
    SceneData::userID = "p03";
    SceneData::center_server.reset();
    SceneData::single_port = 0;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture()
    {
        id_ = Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, Engine::LogType type) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back({message, type});
        });
    }
    ~LogCapture() { Engine::Debug::RemoveLogHook(id_); }
    // True when a line of the type contains the text.
    bool Has(const std::string& text, Engine::LogType type) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& line : lines_)
            if (line.type == type && line.message.find(text) != std::string::npos) return true;
        return false;
    }
    // True when an information line contains the text.
    bool Has(const std::string& text) const { return Has(text, Engine::LogType::Log); }
    // How many lines of any type contain the text.
    // Forgets the lines so far.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }
    int Count(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (auto& line : lines_)
            if (line.message.find(text) != std::string::npos) ++n;
        return n;
    }

private:
    struct Line {
        std::string message;
        Engine::LogType type;
    };
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

// A fresh emulated device in a temporary folder, made current; the boot statics are reset.
class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = (std::filesystem::temp_directory_path() /
                ("stagehand-boot-" + std::to_string(::getpid()) + "-" + TestSupport::CurrentTestFolderName()))
                   .string();
        std::filesystem::remove_all(root);
        ResetBootStatics();
    }
    void TearDown() override
    {
        Engine::Device::SetCurrent(nullptr);
        ResetBootStatics();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Makes the emulated device of the platform current.
    Engine::Device& UseDevice(Engine::PlatformId platform)
    {
        device = Engine::Device::CreateEmulated(root + "/" + Engine::PlatformIdName(platform), platform);
        Engine::Device::SetCurrent(device);
        UrlManager::Reset();
        return *device;
    }

    std::string root;
    std::shared_ptr<Engine::Device> device;
};

} // namespace BootTest
