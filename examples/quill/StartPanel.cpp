// The start panel of the game: the start panel scene's binder attaches it.
#include "StartPanel.h"

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT("Quill", StartPanel);

void StartPanel::OnFirstFrame() { Engine::Debug::Log("Quill: start panel shown"); }
