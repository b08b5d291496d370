// The game's resource update screen.
#include "AutoUpdate.h"

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT("Quill", AutoUpdate);

void AutoUpdate::OnFirstFrame() { Engine::Debug::Log("Quill: resource update screen"); }
