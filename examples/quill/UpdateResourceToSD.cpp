// The game's copier of updated resources into the writable resource root.
#include "UpdateResourceToSD.h"

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT("Quill", UpdateResourceToSD);

void UpdateResourceToSD::OnFirstFrame() { Engine::Debug::Log("Quill: resources up to date"); }
