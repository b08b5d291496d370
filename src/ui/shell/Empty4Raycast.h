// A graphic that draws nothing but still catches the pointer: its mesh is always empty and marking
// it dirty does nothing, so it never costs a rebuild or a draw, while pointer ray casts hit its
// rectangle like any graphic's. The tips layer's mask is one: invisible, it keeps clicks from the
// layers below and reports them. Main thread only.
#pragma once

#include "platform/ui/graphics/Graphic.h"

class Empty4Raycast : public Engine::UI::Graphic {
    ENGINE_COMPONENT(Empty4Raycast, "Empty4Raycast")
public:
    Empty4Raycast() = default;
    Empty4Raycast(const Empty4Raycast&) = default;

    // Nothing to rebuild: the mesh stays empty.
    void SetMeshDirty() override {}
    // Nothing to hand over: there is nothing drawn.
    void SetMaterialDirty() override {}

protected:
    // Leaves the builder empty.
    void OnPopulateMesh(Engine::UI::MeshBuilder& mesh) override;
};
