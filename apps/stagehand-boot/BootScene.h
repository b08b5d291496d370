// The first scene of the application as the boot host builds it: a root object carrying the
// start-up component, and the boot screen's text at "UIRoot/Text"; plus installing a package
// folder (as stagehand-publish writes it) onto an emulated device.
#pragma once

#include "boot/CodeUpdate.h"
#include "platform/services/Device.h"

#include <string>

struct BootScene {
    CodeUpdate* codeUpdate = nullptr;
    Engine::UI::Text* bootText = nullptr;
    int logoSeenAtFrame = -1;

    // True once the game's start-up component is attached and a whole frame has run since, so
    // that its first-frame call is done. Call once per frame.
    bool HandedOver();
    // The message on the boot screen ("" when none).
    std::string Message() const;
};

// Builds the scene in the active scene of the current player loop.
BootScene BuildBootScene();

// Copies a package folder's Resources/ into the device's packaged text resources and its
// PackagedData/ into the packaged data directory; raises std::runtime_error when the folder is
// no package folder.
void InstallPackage(const std::string& packageDir, Engine::Device& device);

// Forgets what one boot left in the process-wide boot state (parameters, locations, the loaded
// module handle, caches), so that the next boot starts as a fresh application start.
void ResetBootState();
