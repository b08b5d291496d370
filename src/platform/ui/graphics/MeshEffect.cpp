// The mesh-effect base: its graphic and the new mesh it asks for when switched.
#include "platform/ui/graphics/MeshEffect.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/graphics/Graphic.h"

namespace Engine::UI {

Graphic* MeshEffect::GetGraphic() const { return Owner() ? Owner()->FindComponent<Graphic>() : nullptr; }

void MeshEffect::OnEnable() { MarkGraphicDirty(); }

void MeshEffect::OnDisable() { MarkGraphicDirty(); }

void MeshEffect::MarkGraphicDirty() const
{
    if (Graphic* graphic = GetGraphic()) graphic->SetMeshDirty();
}

} // namespace Engine::UI
