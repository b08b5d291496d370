// The underline bars: four vertices and two triangles per pair of points.
#include "ui/text/CTxtUnderlineImage.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/ui/graphics/MeshBuilder.h"

namespace ZK_UIFramework::UI {

// Throws away the mesh the graphic built and puts one quad per stored pair of points in its place.
// SetVertexs only swaps the list, which ApplyMeshEffect then reads at each rebuild.
ENGINE_REGISTER_COMPONENT("ZK_UIFramework", CTxtUnderlineImage);

using Engine::Color32;
using Engine::Vector2;
using Engine::Vector4;

// Clones the points because SetVertexs shares its list with the caller; sharing it here too would
// let one edit move both components' bars.
CTxtUnderlineImage::CTxtUnderlineImage(const CTxtUnderlineImage& other)
    : MeshEffect(other), color(other.color), underlineSp(other.underlineSp), underlineHeight(other.underlineHeight),
      m_renderVertPoss(other.m_renderVertPoss ? std::make_shared<std::vector<Vector2>>(*other.m_renderVertPoss)
                                              : nullptr)
{
}

void CTxtUnderlineImage::ApplyMeshEffect(Engine::UI::MeshBuilder& mesh)
{
    // Comes before the null check, so that a missing list leaves an empty mesh instead of the
    // graphic's own.
    mesh.Clear();
    const Vector4 uv = underlineSp ? underlineSp->OuterUV() : Vector4::zero(); // u-min, v-min, u-max, v-max
    const Color32 bar(color);
    if (!m_renderVertPoss) return;
    const std::vector<Vector2>& points = *m_renderVertPoss;
    for (std::size_t k = 0; k + 1 < points.size(); k += 2) {
        const Vector2 p = points[k], q = points[k + 1];
        // Indices count from the bars already added: the second bar has b = 4 and triangles 4, 5,
        // 6 and 6, 7, 4.
        const int b = mesh.VertexCount();
        mesh.AddVertex({p.x, p.y - underlineHeight, 0.0f}, bar, {uv.x, uv.y});
        mesh.AddVertex({p.x, p.y, 0.0f}, bar, {uv.x, uv.w});
        mesh.AddVertex({q.x, q.y, 0.0f}, bar, {uv.z, uv.w});
        mesh.AddVertex({q.x, q.y - underlineHeight, 0.0f}, bar, {uv.z, uv.y});
        mesh.AddTriangle(b, b + 1, b + 2);
        mesh.AddTriangle(b + 2, b + 3, b);
    }
}

void CTxtUnderlineImage::SetVertexs(std::shared_ptr<std::vector<Vector2>> vertlist)
{
    m_renderVertPoss = std::move(vertlist);
}

} // namespace ZK_UIFramework::UI
