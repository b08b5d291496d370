// The canvas renderer: what a UI object draws. It holds the mesh its graphic generated (in the
// object's local space, as the graphic and its mesh effects left it), the material and texture
// to draw it with, an alpha that fades it without a new mesh, and the clip rectangle that the
// rectangular masks above it give, with whether it is culled (wholly outside that clip: not
// drawn and its vertices not submitted).
//
// Moving the object changes none of this: the world placement is applied when the frame is
// built (WorldMesh), and the world copy is kept until the mesh, the alpha or the placement
// changes, so a still UI costs no vertex work per frame.
//
// Main thread only. A graphic adds the canvas renderer it needs to its object when enabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/FrameDescription.h"
#include "platform/render/UIVertex.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {
class Material;
class TextureBase;
} // namespace Engine

namespace Engine::UI {

class MeshBuilder;

class CanvasRenderer final : public Engine::Component {
    ENGINE_COMPONENT(CanvasRenderer, "Engine.UI.CanvasRenderer")
public:
    CanvasRenderer() = default;
    // A copy has the settings (alpha, material, texture) and no mesh: its graphic builds one.
    CanvasRenderer(const CanvasRenderer& other);

    // --- the mesh, in the object's local space
    // Takes the builder's vertices and triangles as the mesh to draw.
    void SetMesh(const MeshBuilder& mesh);
    // Drops the mesh: nothing is drawn until the next SetMesh.
    void Clear();
    // The number of vertices of the mesh.
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    // The mesh's vertices as set.
    std::span<const UIVertex> Vertices() const { return vertices_; }
    // The mesh's triangles, three vertex indices each.
    std::span<const int> Indices() const { return indices_; }
    // True when the triangles are the quads of AddQuad, (0, 1, 2) and (2, 3, 0) over every four
    // vertices in turn: then the vertices are drawn as quads, without a triangle stream.
    bool IsQuadMesh() const { return quadMesh_; }
    // The local x and y the vertices cover (empty without vertices).
    const Rect& LocalBounds() const { return localBounds_; }
    // Grows with every SetMesh and Clear.
    uint64_t MeshRevision() const { return meshRevision_; }

    // --- alpha
    // The alpha the mesh's vertex alpha is multiplied by when drawn (default 1).
    float GetAlpha() const { return alpha_; }
    // Fades the mesh (clamped to 0..1); at 0 nothing is drawn. The mesh itself is left alone.
    void SetAlpha(float alpha);

    // --- what it is drawn with
    // Sets the material (null: the packaged "UIDefault") and the main texture (null: the
    // material's own "_MainTex").
    void SetMaterial(std::shared_ptr<Material> material, std::shared_ptr<TextureBase> texture);
    // The material, or null for the default UI material (also once it was destroyed).
    Material* GetMaterial() const;
    // The main texture, or null for the material's own (also once it was destroyed).
    TextureBase* GetTexture() const;

    // --- clipping, in the space of the root canvas (its rectangle's local space), so that a
    // canvas drawn through a turned camera clips along its own edges
    // Clips the mesh to the rectangle.
    void EnableRectClipping(const Rect& canvasClip);
    // Draws the mesh unclipped.
    void DisableRectClipping();
    // True while a clip rectangle applies.
    bool HasRectClipping() const { return clipping_; }
    // The clip rectangle (meaningful while HasRectClipping).
    const Rect& ClipRect() const { return clipRect_; }
    // True when the mesh lies wholly outside its clip: it is not drawn.
    bool IsCulled() const { return culled_; }
    // Marks the mesh culled or not (the masks' clipping decides this each pass).
    void SetCulled(bool culled) { culled_ = culled; }

    // --- for building the frame
    struct WorldMesh {
        std::span<const UIVertex> vertices; // world positions, alpha applied
        Topology topology = Topology::Quads;
        Rect bounds;       // the world x and y the vertices cover
        bool empty = true; // no primitive to draw
    };
    // The mesh placed in the world by the matrix, made again only when the mesh, the alpha or the
    // matrix changed since the last call.
    const WorldMesh& PlacedMesh(const Matrix4x4& localToWorld);

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
    bool quadMesh_ = true;
    Rect localBounds_;
    uint64_t meshRevision_ = 1;
    float alpha_ = 1.0f;
    std::shared_ptr<Material> material_;
    std::shared_ptr<TextureBase> texture_;
    bool clipping_ = false;
    Rect clipRect_;
    bool culled_ = false;

    // the world copy and what it was made from
    std::vector<UIVertex> placed_;
    WorldMesh placedMesh_;
    Matrix4x4 placedMatrix_;
    uint64_t placedRevision_ = 0;
    float placedAlpha_ = 1.0f;
};

} // namespace Engine::UI
