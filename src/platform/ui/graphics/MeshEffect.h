// Mesh effects: components on a graphic's object that are handed the graphic's finished mesh
// each time it is generated, before the canvas renderer takes it, and may rewrite it (vertical
// text, underline bars, outlines). They run in component order, and only while they are enabled
// on an active object.
//
// A component becomes a mesh effect by implementing IMeshEffect; MeshEffect is a convenient base
// that also asks its graphic for a new mesh whenever it is switched on or off.
// Main thread only.
#pragma once

#include "platform/ui/rect/UIComponent.h"

namespace Engine::UI {

class Graphic;
class MeshBuilder;

class IMeshEffect {
public:
    virtual ~IMeshEffect() = default;
    // Rewrites the mesh the graphic on the same object has just generated (positions in its
    // local space).
    virtual void ApplyMeshEffect(MeshBuilder& mesh) = 0;
};

class MeshEffect : public UIComponent, public IMeshEffect {
public:
    // The graphic on the same object, or null.
    Graphic* GetGraphic() const;

protected:
    MeshEffect() = default;
    MeshEffect(const MeshEffect& other) = default;

    // Both ask the graphic for a new mesh, so that the effect appears or goes at once.
    void OnEnable() override;
    void OnDisable() override;
    // Asks the graphic on the same object for a new mesh (after a setting of the effect changed).
    void MarkGraphicDirty() const;
};

} // namespace Engine::UI
