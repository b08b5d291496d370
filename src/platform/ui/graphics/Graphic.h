// The graphic: the base of every UI component that draws (images, raw images, text). It has a
// colour, a material (the packaged "UIDefault" unless given one) and a main texture, whether
// pointer ray casts hit it, and two dirty marks: the mesh and the material. Marking either asks
// the rebuild registry for the graphics stage, where the graphic regenerates what is dirty: the
// mesh through OnPopulateMesh (which derived graphics override), then every mesh effect on the
// object in component order, then the canvas renderer takes the result; the material and
// texture go to the canvas renderer as they are.
//
// What makes a new mesh: the colour, a change of the rectangle's size or pivot, a new parent, being
// enabled, and whatever a derived graphic marks. Moving the object does not: the canvas renderer
// keeps local positions and the placement is applied when the frame is built.
//
// A graphic draws on the nearest enabled canvas above it (or on its own object); without one it
// draws nowhere. It adds a canvas renderer to its object when enabled, if there is none.
// Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "platform/ui/rect/UIComponent.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Camera;
class Material;
class TextureBase;
} // namespace Engine

namespace Engine::UI {

class Canvas;
class CanvasGraphics;
class CanvasRenderer;
class MeshBuilder;

class Graphic : public UIComponent, public IRebuildElement {
public:
    // --- appearance
    // The colour the mesh's vertices carry (default white).
    Color GetColor() const { return color_; }
    // Sets the colour; a different one marks the mesh dirty.
    void SetColor(Color color);
    // The material the graphic draws with: its own, else the packaged "UIDefault".
    Material* GetMaterial() const;
    // The graphic's own material, or null when it draws with the default.
    const std::shared_ptr<Material>& OwnMaterial() const { return material_; }
    // Draws with the material (null: back to the default); marks the material dirty.
    void SetMaterial(std::shared_ptr<Material> material);
    // The texture drawn as "_MainTex", or null for the material's own: images give their sprite's
    // texture, raw images theirs.
    virtual std::shared_ptr<TextureBase> GetMainTexture() const { return nullptr; }
    // The material handed to the canvas renderer: the own one (while not destroyed), else null for
    // the default UI material. A derived graphic with a default of its own (text) overrides it.
    virtual std::shared_ptr<Material> MaterialForRendering() const;

    // --- pointer hits
    // Whether pointer ray casts hit the graphic (default true).
    bool IsRaycastTarget() const { return raycastTarget_; }
    // Switches pointer hits on or off.
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    // True when the ray through the screen point meets the graphic's rectangle and lies inside its
    // clip rectangle. The camera is the one that draws its canvas (null for an overlay). The
    // ray-cast-target flag and the enabled state are the caller's to check.
    virtual bool IsHitBy(Vector2 screenPoint, const Camera* eventCamera) const;

    // --- where it draws
    // The nearest enabled canvas on the object or above it, or null.
    Canvas* GetCanvas() const;
    // The canvas renderer on the object (null before the graphic was first enabled).
    CanvasRenderer* GetCanvasRenderer() const;
    // The graphic's place in its drawing group after the last walk over the canvases (0 first),
    // or -1 when that walk did not meet it.
    int Depth() const;

    // --- dirty marking
    // Asks for a new mesh at the next graphics stage.
    virtual void SetMeshDirty();
    // Asks for the material and texture to be handed to the canvas renderer again.
    virtual void SetMaterialDirty();
    // Asks for the layout of the rectangle's layout root to be rebuilt (a natural size changed).
    virtual void SetLayoutDirty();
    // All three.
    void SetAllDirty();
    // True while a new mesh is pending.
    bool IsMeshDirty() const { return meshDirty_; }
    // True while the material is pending.
    bool IsMaterialDirty() const { return materialDirty_; }

    // The rectangle in local space, its corners moved onto whole screen pixels when the canvas
    // snaps (see Canvas::SnapToPixels).
    Rect GetPixelAdjustedRect() const;

    // --- the rebuild registry's side
    Engine::Object* RebuildOwner() override { return this; }
    // At the graphics stage: regenerates the mesh and hands over the material, whichever is dirty.
    void Rebuild(RebuildStage stage) override;

protected:
    Graphic() = default;
    // A copy has the colour, material and ray-cast switch; it builds its own mesh when enabled.
    Graphic(const Graphic& other);

    // Generates the mesh into the (cleared) builder, in local space. The base fills the
    // pixel-adjusted rectangle with one quad in the colour.
    virtual void OnPopulateMesh(MeshBuilder& mesh);
    // Builds the mesh: OnPopulateMesh, the mesh effects, then the canvas renderer takes it.
    virtual void UpdateGeometry();
    // Hands the material and main texture to the canvas renderer.
    virtual void UpdateMaterial();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectangleShapeChanged() override;
    void OnParentChanged() override;

private:
    friend class CanvasGraphics; // sets the depth when it orders the canvases' graphics

    // The canvas renderer on the object, added when missing.
    CanvasRenderer* EnsureCanvasRenderer();

    Color color_ = Color::white();
    std::shared_ptr<Material> material_;
    bool raycastTarget_ = true;
    bool meshDirty_ = false;
    bool materialDirty_ = false;
    int depth_ = -1;
    uint64_t depthWalk_ = 0; // the walk that set depth_
    Ref<CanvasRenderer> canvasRenderer_;
};

} // namespace Engine::UI
