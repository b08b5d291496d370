// The boot scene and package installation.
#include "BootScene.h"

#include "boot/GameConfigParams.h"
#include "boot/ReflectionUtil.h"
#include "boot/SceneData.h"
#include "boot/UrlManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/modules/ModuleRuntime.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

// Stores the frame in which the active logo component was first seen and compares later frames
// with it: seen first in frame 40, the result is false there and true from frame 41 on.
bool BootScene::HandedOver()
{
    if (!codeUpdate || !codeUpdate->Owner()) return false;
    // The lookup goes by component name, so the host needs no type from the game module. A
    // component that is attached but inactive or disabled does not count yet.
    auto* logo = codeUpdate->Owner()->FindComponentByName("SDKLogo");
    if (!logo || !logo->IsActiveAndEnabled()) return false;
    if (logoSeenAtFrame < 0) logoSeenAtFrame = Engine::Time::FrameCount();
    return Engine::Time::FrameCount() > logoSeenAtFrame;
}

BootScene BuildBootScene()
{
    BootScene scene;
    auto* root = Engine::SceneObject::Create("Main");
    auto* ui = Engine::SceneObject::Create("UIRoot");
    auto* text = Engine::SceneObject::Create("Text", ui);
    scene.bootText = text->AttachComponent<Engine::UI::Text>();
    scene.codeUpdate = root->AttachComponent<CodeUpdate>();
    return scene;
}

std::string BootScene::Message() const { return bootText ? bootText->GetText() : ""; }

void InstallPackage(const std::string& packageDir, Engine::Device& device)
{
    const fs::path root(packageDir);
    // Checked before anything is created, so a wrong folder leaves the device as it was.
    if (!fs::is_directory(root / "Resources"))
        throw std::runtime_error(packageDir + " is no package folder (no Resources/ inside)");
    fs::create_directories(device.Resources().Folder());
    // Files of the same name are replaced, but files that exist only on the device stay:
    // installing over a used device merges the two.
    fs::copy(root / "Resources", device.Resources().Folder(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // PackagedData is optional: a package without it installs its resources alone.
    if (fs::is_directory(root / "PackagedData")) {
        fs::create_directories(device.PackagedDataPath());
        fs::copy(root / "PackagedData", device.PackagedDataPath(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

void ResetBootState()
{
    GameConfigParams::dispose();
    GameConfigParams::m_dic.clear();
    UrlManager::serverResourcesPath.clear();
    UrlManager::_serverRootPath.clear();
    UrlManager::inlayResourcePath.clear();
    UrlManager::resourceRootPath.clear();
    UrlManager::resourceRootFilePath.clear();
    UrlManager::localResourcePath.clear();
    SceneData::assembly.reset();
    SceneData::_channelID.clear();
    ReflectionUtil::typecache.clear();
    Engine::ModuleRuntime::ResetMetadata();
    Engine::ModuleRuntime::ForgetGameModules();
}
