// The canvas renderer's mesh, material, clipping and its world copy for the frame.
#include "platform/ui/graphics/CanvasRenderer.h"

#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/TextureBase.h"
#include "platform/ui/graphics/MeshBuilder.h"

#include <algorithm>

namespace Engine::UI {

// Keeps a mesh in local space and makes a world-space copy of it on demand. SetMesh and Clear
// replace the local mesh and raise its revision; SetAlpha only stores a value. PlacedMesh compares
// revision, alpha and matrix with those behind its last copy and transforms the vertices again
// only when one of them differs. Clip and cull state are stored apart from the mesh and do not
// affect that copy.
ENGINE_REGISTER_COMPONENT("Engine.UI", CanvasRenderer);

namespace {

// True when the triangles are (b, b+1, b+2), (b+2, b+3, b) for b = 0, 4, 8, ... over all vertices.
bool IsQuadPattern(std::span<const int> indices, std::size_t vertexCount)
{
    // Every four vertices need six indices, so 8 vertices must come with 12. An empty mesh passes
    // too, which agrees with the quad flag that Clear sets.
    if (vertexCount % 4 != 0 || indices.size() != vertexCount / 4 * 6) return false;
    for (std::size_t q = 0; q < vertexCount / 4; ++q) {
        const int b = static_cast<int>(q * 4);
        const int* t = indices.data() + q * 6;
        if (t[0] != b || t[1] != b + 1 || t[2] != b + 2 || t[3] != b + 2 || t[4] != b + 3 || t[5] != b) return false;
    }
    return true;
}

} // namespace

CanvasRenderer::CanvasRenderer(const CanvasRenderer& other)
    : Component(other), alpha_(other.alpha_), material_(other.material_), texture_(other.texture_)
{
}

void CanvasRenderer::SetMesh(const MeshBuilder& mesh)
{
    vertices_.assign(mesh.Vertices().begin(), mesh.Vertices().end());
    indices_.assign(mesh.Indices().begin(), mesh.Indices().end());
    quadMesh_ = IsQuadPattern(indices_, vertices_.size());
    localBounds_ = {};
    // Without vertices the extremes would stay inverted, so the bounds keep their empty value.
    if (!vertices_.empty()) {
        Vector2 min(Mathf::MaxValue, Mathf::MaxValue), max(-Mathf::MaxValue, -Mathf::MaxValue);
        for (const UIVertex& v : vertices_) {
            min = {std::min(min.x, v.position.x), std::min(min.y, v.position.y)};
            max = {std::max(max.x, v.position.x), std::max(max.y, v.position.y)};
        }
        localBounds_ = Rect::MinMaxRect(min.x, min.y, max.x, max.y);
    }
    ++meshRevision_;
}

void CanvasRenderer::Clear()
{
    vertices_.clear();
    indices_.clear();
    quadMesh_ = true;
    localBounds_ = {};
    ++meshRevision_;
}

void CanvasRenderer::SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

void CanvasRenderer::SetMaterial(std::shared_ptr<Material> material, std::shared_ptr<TextureBase> texture)
{
    material_ = std::move(material);
    texture_ = std::move(texture);
}

Material* CanvasRenderer::GetMaterial() const
{
    // Holding the shared pointer keeps the memory but not the engine object alive, hence the
    // separate check for destruction.
    return material_ && !material_->IsDestroyed() ? material_.get() : nullptr;
}

TextureBase* CanvasRenderer::GetTexture() const
{
    return texture_ && !texture_->IsDestroyed() ? texture_.get() : nullptr;
}

void CanvasRenderer::EnableRectClipping(const Rect& canvasClip)
{
    clipping_ = true;
    clipRect_ = canvasClip;
}

void CanvasRenderer::DisableRectClipping()
{
    clipping_ = false;
    clipRect_ = {};
    // The mark depends on the clip, so it goes with it; otherwise a mesh culled earlier would stay
    // marked.
    culled_ = false;
}

const CanvasRenderer::WorldMesh& CanvasRenderer::PlacedMesh(const Matrix4x4& localToWorld)
{
    // The mesh revision starts at 1 and the placed one at 0, so the first call builds the copy.
    if (placedRevision_ == meshRevision_ && placedAlpha_ == alpha_ && placedMatrix_.m == localToWorld.m)
        return placedMesh_;
    placedRevision_ = meshRevision_;
    placedAlpha_ = alpha_;
    placedMatrix_ = localToWorld;

    // quads go as they are; any other mesh as its triangle stream
    placed_.clear();
    if (quadMesh_) {
        placed_.assign(vertices_.begin(), vertices_.end());
    } else {
        placed_.reserve(indices_.size());
        // Shared vertices are repeated: 5 vertices with 9 indices become 9 placed vertices.
        for (int index : indices_) placed_.push_back(vertices_[static_cast<std::size_t>(index)]);
    }
    float xMin = Mathf::MaxValue, yMin = Mathf::MaxValue, xMax = -Mathf::MaxValue, yMax = -Mathf::MaxValue;
    for (UIVertex& v : placed_) {
        v.position = localToWorld.MultiplyPoint3x4(v.position);
        // Only the copy is faded, so repeated fades do not add up: a vertex alpha of 128 at 0.5
        // gives about 0.251.
        if (alpha_ < 1.0f) v.color.a = Color32::FromFloat(static_cast<float>(v.color.a) / 255.0f * alpha_);
        xMin = std::min(xMin, v.position.x);
        yMin = std::min(yMin, v.position.y);
        xMax = std::max(xMax, v.position.x);
        yMax = std::max(yMax, v.position.y);
    }
    // The span is set again after each refill because the vector may have moved its storage; an
    // earlier span must not be used after that.
    placedMesh_.vertices = placed_;
    placedMesh_.topology = quadMesh_ ? Topology::Quads : Topology::Triangles;
    placedMesh_.empty = placed_.size() < (quadMesh_ ? 4u : 3u);
    placedMesh_.bounds = placed_.empty() ? Rect() : Rect::MinMaxRect(xMin, yMin, xMax, yMax);
    return placedMesh_;
}

} // namespace Engine::UI
