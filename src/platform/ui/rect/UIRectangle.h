// The UI rectangle: the transform of a UI object, placed by anchors in its parent rectangle.
//
// The anchors (min and max, fractions of the parent rectangle) mark a reference area in the
// parent; the rectangle's size is the anchors' span of the parent's size plus the size delta, and
// its pivot (a fraction of its own size) sits at the anchored position from the anchor reference
// point (the point of the reference area at the pivot's fractions). A rectangle whose parent has
// no UI rectangle uses its own size (the size delta) and the parent's origin as reference.
//
// The local position and the anchored position are two views of one state: writing either reads
// back through the other. The rectangle follows its parent's shape: when the parent is resized,
// the anchored position, anchors and size delta stay and the local position and size follow.
// A change of size, or of the rectangle's place around its pivot, is told to the object's UI
// components; a move is just a move.
//
// Main thread only.
#pragma once

#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/rect/DrivenProperties.h"
#include "platform/ui/rect/LayoutInterfaces.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Component;
class SceneObject;
} // namespace Engine

namespace Engine::UI {

// An edge of the parent rectangle, for placing a child at an inset from it.
enum class RectEdge { Left, Right, Top, Bottom };

// The layout elements and controllers among an object's components, in component order.
struct LayoutRoles {
    struct Element {
        Component* component;
        ILayoutElement* element;
    };
    struct Controller {
        Component* component;
        ILayoutController* controller;
        LayoutScope scope;
    };
    std::vector<Element> elements;
    std::vector<Controller> controllers;
};

class UIRectangle : public Transform {
public:
    UIRectangle() : Transform(TransformForm::UIRectangle) {}

    // A new active UI object (its transform a UI rectangle) under the parent, or a root.
    static SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // The object's UI rectangle, or null when its transform is a plain one.
    static UIRectangle* Of(const SceneObject* object);
    // The transform as a UI rectangle, or null when it is a plain one.
    static UIRectangle* Of(Transform* transform)
    {
        return transform && transform->Form() == TransformForm::UIRectangle ? static_cast<UIRectangle*>(transform)
                                                                            : nullptr;
    }
    // The transform as a UI rectangle, or null when it is a plain one.
    static const UIRectangle* Of(const Transform* transform) { return Of(const_cast<Transform*>(transform)); }
    // The object's UI rectangle, made from its plain transform (keeping its local values) when it
    // has none yet; the plain transform reads as destroyed afterwards.
    static UIRectangle* Ensure(SceneObject* object);

    // --- the stored state; a change of shape reaches the children, a change of size the components
    // The lower-left anchor, as fractions of the parent's size (default 0.5, 0.5).
    Vector2 AnchorMin() const { return anchorMin_; }
    // Moves the lower-left anchor; the anchored position and size delta stay.
    void SetAnchorMin(Vector2 anchor);
    // The upper-right anchor, as fractions of the parent's size (default 0.5, 0.5).
    Vector2 AnchorMax() const { return anchorMax_; }
    // Moves the upper-right anchor; the anchored position and size delta stay.
    void SetAnchorMax(Vector2 anchor);
    // Sets both anchors at once (one refresh instead of two).
    void SetAnchors(Vector2 min, Vector2 max);
    // The pivot, as fractions of the rectangle's own size from its lower-left corner.
    Vector2 Pivot() const { return pivot_; }
    // Moves the pivot within the rectangle; the pivot stays at the anchored position, so the
    // rectangle moves around it.
    void SetPivot(Vector2 pivot);
    // The pivot's position relative to the anchor reference point.
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    // Moves the rectangle (the local position follows); nothing else is told of a move.
    void SetAnchoredPosition(Vector2 position);
    // The size beyond the anchors' span of the parent's size (default 100, 100).
    Vector2 SizeDelta() const { return sizeDelta_; }
    // Resizes the rectangle around its pivot.
    void SetSizeDelta(Vector2 sizeDelta);

    // --- what follows from it
    // The rectangle in its own local space (the pivot at the origin): position is the lower-left
    // corner, size the full size.
    const Rect& GetRect() const { return rect_; }
    // The rectangle's size.
    Vector2 Size() const { return rect_.Size(); }
    // The lower-left corner relative to the lower-left anchor corner.
    Vector2 LowerLeftOffset() const;
    // Moves the lower-left corner (relative to the lower-left anchor corner); the upper-right
    // corner stays where it is.
    void SetLowerLeftOffset(Vector2 offset);
    // The upper-right corner relative to the upper-right anchor corner.
    Vector2 UpperRightOffset() const;
    // Moves the upper-right corner; the lower-left corner stays where it is.
    void SetUpperRightOffset(Vector2 offset);
    // The four corners in the local space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> LocalCorners() const;
    // The four corners in world space, in the same order.
    std::array<Vector3, 4> WorldCorners() const;

    // --- placing
    // Makes the rectangle this long on an axis (0: x, 1: y) with its anchors as they are.
    void SetSizeAlongAxis(int axis, float size);
    // Anchors the rectangle to one edge of its parent on that edge's axis and puts its own near
    // edge at the inset from it, with the given size along the axis.
    void PlaceFromParentEdge(RectEdge edge, float inset, float size);
    // Swaps x and y of the pivot and the size delta and, unless the rectangle keeps its placement,
    // of the anchors and the anchored position; children (when included) swap everything, so
    // that the content turns with the rectangle.
    void SwapLayoutAxes(bool keepPlacement, bool includeChildren);
    // Mirrors the rectangle on an axis (0: x, 1: y): pivot, anchors and anchored position flip,
    // unless it keeps its placement, in which case only its children (when included) flip.
    void MirrorOnAxis(int axis, bool keepPlacement, bool includeChildren);

    // --- for the layout pass
    // The layout elements and controllers on the object, looked up again only when its
    // components change (whether each is enabled is for the caller to check).
    const LayoutRoles& Roles() const;

    // --- the driven-properties record
    // The properties that a layout component currently drives.
    DrivenProperties Driven() const { return driven_; }
    // The instance id of the component that drives them (0 when none does).
    int DrivenById() const { return drivenBy_; }

    // A new rectangle with the same anchors, pivot, anchored position, size delta and local values.
    std::shared_ptr<Transform> CloneValues() const override;

protected:
    UIRectangle(const UIRectangle& other);

    void LocalPositionWritten() override;
    void ParentChanged(ParentPlacement placement) override;
    void ParentShapeChanged() override;
    void TookOver() override;

private:
    friend class DrivenPropertiesRecord;

    // The parent's rectangle in the parent's local space (zero when the parent has none).
    Rect ParentRect() const;
    // Recomputes the rectangle and the anchor reference from the parent; the anchored position
    // stays and the local position follows. Tells the children and the components when the
    // shape changed.
    void Refresh();
    enum Change { Unchanged = 0, Moved = 1, Resized = 2 };
    // Recomputes rect_ and anchorReference_ alone; tells what changed about the rectangle.
    int Recompute();
    // Tells the enabled UI components of the object that the size, or the rectangle's place
    // around the pivot, changed.
    void TellShapeChanged(int change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};

    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    Vector2 anchorReference_; // in the parent's space: where an anchored position of zero puts the pivot
    DrivenProperties driven_ = DrivenProperties::None;
    int drivenBy_ = 0;

    mutable LayoutRoles roles_;
    mutable unsigned rolesVersion_ = 0;
    mutable bool rolesKnown_ = false;
};

} // namespace Engine::UI
