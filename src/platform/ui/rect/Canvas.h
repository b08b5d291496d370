// The canvas: the root of a UI tree. A root canvas drawn as a screen overlay lays its rectangle
// over the whole screen, in units of the screen's pixels divided by its scale factor (which its
// scaler sets), at the start of every rebuild pass. A root canvas drawn through a camera lies
// across that camera's view at its plane distance, facing it, in the same units (one unit covers
// as much of the view as scale-factor pixels); without a camera it draws as an overlay. A canvas
// inside another is a part of its root's tree that may draw in an order of its own (sort
// override).
#pragma once

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/ui/rect/UIComponent.h"

#include <vector>

namespace Engine {
class Camera;
class SceneObject;
class Transform;
} // namespace Engine

namespace Engine::UI {

enum class RenderMode { ScreenOverlay, ThroughCamera };

class Canvas : public UIComponent {
    ENGINE_COMPONENT(Canvas, "Engine.UI.Canvas")
public:
    Canvas() = default;

    // The nearest canvas on the object or above it (enabled ones only), or null.
    static Canvas* Of(const SceneObject* object);
    // The enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& EnabledCanvases();
    // Lays every enabled root overlay canvas over the screen (the rebuild pass does this first).
    static void FollowScreens();

    // How the canvas is drawn (a nested canvas draws as its root does).
    RenderMode GetRenderMode() const { return renderMode_; }
    // Switches how the canvas is drawn; an overlay root lies over the screen at once.
    void SetRenderMode(RenderMode mode);
    // The camera a root canvas drawn through a camera is drawn by, or null (destroyed reads null).
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    // Sets the camera that draws the canvas in ThroughCamera mode; the canvas lies across its view
    // at once.
    void SetWorldCamera(Camera* camera);
    // How far in front of its camera a root canvas lies, in world units (default 100).
    float PlaneDistance() const { return planeDistance_; }
    // Moves the canvas nearer or farther; values that are not positive are ignored.
    void SetPlaneDistance(float distance);
    // True when the root canvas is drawn through a live camera; false when it draws as an overlay
    // in screen pixels (an overlay canvas, or a camera canvas whose camera is missing).
    bool DrawsThroughCamera() const;
    // Whether a nested canvas draws in its own sort order instead of its root's.
    bool SortOverride() const { return sortOverride_; }
    // Makes a nested canvas draw in its own sort order (or in its root's again).
    void SetSortOverride(bool sortOverride) { sortOverride_ = sortOverride; }
    // The drawing order among canvases (lower first), for root canvases and sort overrides.
    int SortOrder() const { return sortOrder_; }
    // Sets the drawing order among canvases.
    void SetSortOrder(int order) { sortOrder_ = order; }
    // Screen pixels per UI unit: the root canvas's own factor (a nested canvas answers its root's).
    float ScaleFactor() const;
    // Sets the factor of a root canvas; values that are not positive are ignored.
    void SetScaleFactor(float factor);
    // Pixels of a sprite that make one UI unit at scale factor 1 (default 100).
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    // Sets the sprite pixels per unit; values that are not positive are ignored.
    void SetReferencePixelsPerUnit(float pixelsPerUnit);
    // Whether UI drawn on the canvas is snapped to whole screen pixels (the root's setting counts).
    bool PixelPerfect() const;
    // Switches snapping to whole pixels on or off (it counts on a root canvas).
    void SetPixelPerfect(bool pixelPerfect) { pixelPerfect_ = pixelPerfect; }

    // True when no enabled canvas lies above this one.
    bool IsRootCanvas() const;
    // The topmost enabled canvas of this one's tree (itself for a root).
    Canvas* RootCanvas() const;
    // A point of the given space moved onto whole screen pixels when the canvas snaps (an
    // overlay canvas with pixel-perfect on); the point itself otherwise.
    Vector2 SnapToPixels(Vector2 point, const Transform& space) const;
    // Lays a root canvas's rectangle over the screen (overlay) or across its camera's view now.
    void FollowScreen();

    void VisitReferences(ReferenceVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FollowCamera(Camera& camera);

    RenderMode renderMode_ = RenderMode::ScreenOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    bool sortOverride_ = false;
    int sortOrder_ = 0;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    bool pixelPerfect_ = false;
};

} // namespace Engine::UI
