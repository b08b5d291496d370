// The game's start-up component: the boot binds it by name once the module is loaded.
#include "SDKLogo.h"

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT("Quill", SDKLogo);

void SDKLogo::OnFirstFrame() { Engine::Debug::Log("Quill: the game has started"); }
