// The game's loader of the test main scene.
#include "GameLoader.h"

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT("Quill", GameLoader);

void GameLoader::OnFirstFrame() { Engine::Debug::Log("Quill: game loader ready"); }
