// A fresh emulated device in its own temporary folder, made current for the lifetime of the
// object and removed with the folder afterwards. Any test suite may include it.
#pragma once

#include "platform/services/Device.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace ServicesTest {

// A temporary folder, removed with its content on destruction.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "stagehand-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_Path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

class FreshDevice {
public:
    explicit FreshDevice(Engine::PlatformId platform = Engine::PlatformId::Android)
        : m_Device(Engine::Device::CreateEmulated(m_Folder.Path() + "/device", platform))
    {
        Engine::Device::SetCurrent(m_Device);
    }
    ~FreshDevice() { Engine::Device::SetCurrent(nullptr); }
    FreshDevice(const FreshDevice&) = delete;
    FreshDevice& operator=(const FreshDevice&) = delete;

    Engine::Device& operator*() const { return *m_Device; }
    Engine::Device* operator->() const { return m_Device.get(); }
    // The device's root folder, to start another device there (a restart).
    std::string Root() const { return m_Device->RootFolder(); }

private:
    TemporaryFolder m_Folder;
    std::shared_ptr<Engine::Device> m_Device;
};

} // namespace ServicesTest
