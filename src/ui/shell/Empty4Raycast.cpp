// The empty graphic's mesh.
#include "ui/shell/Empty4Raycast.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/graphics/MeshBuilder.h"

// the plug-in module ("Stagehand"), where names without a namespace are looked up after the game
// module's
ENGINE_REGISTER_COMPONENT("Stagehand", Empty4Raycast);

void Empty4Raycast::OnPopulateMesh(Engine::UI::MeshBuilder& mesh) { mesh.Clear(); }
