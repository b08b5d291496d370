// The underline image: a mesh effect that replaces the mesh of the graphic on its object with
// underline bars drawn from a sprite. The bars' places come from outside as pairs of points, the
// left and right ends of each bar's top edge; a bar reaches underlineHeight below them. Whoever
// hands in new points marks the graphic for a mesh rebuild.
//
//   auto* underline = object->AttachComponent<CTxtUnderlineImage>();
//   underline->underlineSp = sprite;
//   underline->SetVertexs(std::make_shared<std::vector<Vector2>>(std::vector<Vector2>{{0, 0}, {100, 0}}));
//   object->FindComponent<Engine::UI::Graphic>()->SetMeshDirty();
//
// Main thread only (mesh rebuilds).
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/graphics/MeshEffect.h"

#include <memory>
#include <vector>

namespace Engine {
class Sprite;
} // namespace Engine

namespace ZK_UIFramework::UI {

class CTxtUnderlineImage : public Engine::UI::MeshEffect {
    ENGINE_COMPONENT(CTxtUnderlineImage, "ZK_UIFramework.UI.CTxtUnderlineImage")
public:
    CTxtUnderlineImage() = default;
    // A copy has the settings and a list of points of its own with the same points.
    CTxtUnderlineImage(const CTxtUnderlineImage& other);

    // The bars' vertex colour.
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // The texture region of the bars; unset draws them with texture coordinates 0.
    std::shared_ptr<Engine::Sprite> underlineSp;
    // The bars' thickness, downwards from the given points.
    float underlineHeight = 10.0f;
    // Pairs of points: the left and right ends of each bar's top edge. An odd last point is
    // ignored; no list at all draws nothing.
    std::shared_ptr<std::vector<Engine::Vector2>> m_renderVertPoss = std::make_shared<std::vector<Engine::Vector2>>();

    // Replaces the mesh by one bar per pair of points: four vertices in the colour and two
    // triangles each.
    void ApplyMeshEffect(Engine::UI::MeshBuilder& mesh) override;
    // Draws under these points from the next mesh rebuild on. The list itself is kept, not a
    // copy, so the caller may go on changing it; the caller marks the graphic for a mesh rebuild.
    void SetVertexs(std::shared_ptr<std::vector<Engine::Vector2>> vertlist);
};

} // namespace ZK_UIFramework::UI
