// The UI rectangle's arithmetic: the rectangle from the anchors and the parent, the two views of
// its position, offsets, edge placement, the axis flips, and following the parent's shape.
#include "platform/ui/rect/UIRectangle.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/rect/UIComponent.h"

#include <exception>
#include <utility>

namespace Engine::UI {

// Copies the derived rectangle and anchor reference along with the stored values, so the copy is
// consistent without a Refresh. The driven-properties record and the roles cache are left at their
// defaults: nothing drives the copy, and its first Roles call looks the components up afresh.
UIRectangle::UIRectangle(const UIRectangle& other)
    : Transform(other), anchorMin_(other.anchorMin_), anchorMax_(other.anchorMax_), pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_), sizeDelta_(other.sizeDelta_), rect_(other.rect_),
      anchorReference_(other.anchorReference_)
{
}

std::shared_ptr<Transform> UIRectangle::CloneValues() const
{
    return std::shared_ptr<Transform>(new UIRectangle(*this));
}

SceneObject* UIRectangle::CreateObject(const std::string& name, SceneObject* parent)
{
    return SceneObject::CreateWithTransform(std::make_shared<UIRectangle>(), name, parent);
}

UIRectangle* UIRectangle::Of(const SceneObject* object) { return object ? Of(object->GetTransform()) : nullptr; }

UIRectangle* UIRectangle::Ensure(SceneObject* object)
{
    if (!object) return nullptr;
    if (UIRectangle* rect = Of(object)) return rect;
    object->ReplaceTransform(std::make_shared<UIRectangle>());
    return Of(object);
}

const LayoutRoles& UIRectangle::Roles() const
{
    SceneObject* owner = Owner();
    if (!owner) {
        roles_ = {};
        return roles_;
    }
    // The flag covers the first call, when rolesVersion_ still holds its initial 0 and might equal
    // the owner's version. Callers get a reference to the cache itself, so a later call after a
    // component change refills what they hold.
    if (rolesKnown_ && rolesVersion_ == owner->ComponentsVersion()) return roles_;
    // the casts across to the interfaces are the slow part of a layout pass: once per change
    roles_.elements.clear();
    roles_.controllers.clear();
    for (auto& component : owner->Components()) {
        if (auto* element = dynamic_cast<ILayoutElement*>(component.get()))
            roles_.elements.push_back({component.get(), element});
        // One component may land in both lists. The scope is stored with the entry, so
        // ControlScope is not asked again until the object's components change.
        if (auto* controller = dynamic_cast<ILayoutController*>(component.get()))
            roles_.controllers.push_back({component.get(), controller, controller->ControlScope()});
    }
    rolesVersion_ = owner->ComponentsVersion();
    rolesKnown_ = true;
    return roles_;
}

// --- following the parent

Rect UIRectangle::ParentRect() const
{
    const UIRectangle* parent = Of(Parent());
    return parent ? parent->rect_ : Rect();
}

// Updates the derived values and tells nobody; each caller decides whom to tell from the returned
// flags. Moved means that the rectangle shifted around its pivot, not that it moved in the parent.
int UIRectangle::Recompute()
{
    Rect parent = ParentRect();
    Vector2 span = anchorMax_ - anchorMin_;
    // With anchors 0 to 1 on a parent 800 wide and a size delta of -20, the width is 800 - 20 =
    // 780; a pivot of 0.5 then puts the left edge at -390.
    Vector2 size = Vector2::Scale(span, parent.Size()) + sizeDelta_;
    Rect rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    // Measured in the parent's local space, whose origin is the parent's pivot. In the same
    // example the parent's left edge is at -400, so the reference is -400 + 800 * 0.5 = 0.
    anchorReference_ = parent.Position() + Vector2::Scale(parent.Size(), anchorMin_ + Vector2::Scale(span, pivot_));
    int change = Unchanged;
    if (rect.width != rect_.width || rect.height != rect_.height) change |= Resized;
    if (rect.x != rect_.x || rect.y != rect_.y) change |= Moved;
    rect_ = rect;
    return change;
}

void UIRectangle::Refresh()
{
    int change = Recompute();
    Vector3 local = LocalPosition();
    Vector2 wanted = anchorReference_ + anchoredPosition_;
    // exact comparison on purpose: an unchanged layout writes the same numbers and must stay quiet
    if (local.x != wanted.x || local.y != wanted.y) AssignLocalPosition({wanted.x, wanted.y, local.z});
    // A plain move ends here: children read only this rectangle's rect_, which has not changed.
    // When it has, the children are told before this object's own components, so a component that
    // reacts finds the rectangles below already following.
    if (change == Unchanged) return;
    TellChildrenShapeChanged();
    TellShapeChanged(change);
}

void UIRectangle::TellShapeChanged(int change)
{
    if (change == Unchanged) return;
    SceneObject* owner = Owner();
    if (!owner || !owner->IsActiveInHierarchy()) return;
    // the list may change while it is told (a component reacting by adding another)
    const auto& components = owner->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* ui = dynamic_cast<UIComponent*>(components[i].get());
        if (!ui || !ui->IsActiveAndEnabled()) continue;
        // Shares ownership for the length of the calls, so a component that gets itself removed
        // from the list is not destroyed while its own method runs.
        std::shared_ptr<Component> keep = components[i];
        // A standard exception is logged and the loop goes on, so one failing component does not
        // keep the later ones from hearing. If the size call throws, that component's shape call
        // is skipped.
        try {
            if (change & Resized) ui->OnRectangleSizeChanged();
            ui->OnRectangleShapeChanged();
        } catch (const std::exception& error) {
            Debug::LogException(error);
        }
    }
}

// The inverse of the sum in Refresh: with the reference at x = -400, a local x of -350 reads back
// as an anchored 50. It relies on anchorReference_ being current, so Recompute must run first
// whenever the parent or the anchors changed.
void UIRectangle::LocalPositionWritten() { anchoredPosition_ = Vector2(LocalPosition()) - anchorReference_; }

void UIRectangle::ParentChanged(ParentPlacement placement)
{
    if (placement != ParentPlacement::KeepWorld) {
        Refresh();
        return;
    }
    // the world placement stays: the size stays too, whatever the new parent's size is, and the
    // anchored position is read back from the world position restored by the base
    Vector2 size = rect_.Size();
    // Solves the size formula for the size delta: a width of 200 with anchors 0 to 1 under a new
    // parent 500 wide gives 200 - 500 = -300, and Recompute arrives at 200 again.
    sizeDelta_ = size - Vector2::Scale(anchorMax_ - anchorMin_, ParentRect().Size());
    // Has to come before the base call, because the position restored there is read back against
    // anchorReference_, which must already belong to the new parent.
    int change = Recompute();
    Transform::ParentChanged(placement);
    if (change != Unchanged) TellChildrenShapeChanged();
}

void UIRectangle::ParentShapeChanged() { Refresh(); }

// Keeps the position inherited from the plain transform and derives the anchored position from it;
// a Refresh would instead move the object to the default anchored position. The children are told
// even when the rectangle equals its default, since until now they had no parent rectangle to
// measure against.
void UIRectangle::TookOver()
{
    int change = Recompute();
    LocalPositionWritten();
    TellChildrenShapeChanged();
    TellShapeChanged(change);
}

// --- the stored state

void UIRectangle::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, anchorMax_); }

void UIRectangle::SetAnchorMax(Vector2 anchor) { SetAnchors(anchorMin_, anchor); }

void UIRectangle::SetAnchors(Vector2 min, Vector2 max)
{
    if (min.x == anchorMin_.x && min.y == anchorMin_.y && max.x == anchorMax_.x && max.y == anchorMax_.y) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
}

void UIRectangle::SetPivot(Vector2 pivot)
{
    if (pivot.x == pivot_.x && pivot.y == pivot_.y) return;
    pivot_ = pivot;
    // Where the anchors are apart the reference point depends on the pivot too, so the local
    // position can change along with the rectangle.
    Refresh();
}

// Neither the size nor the reference depends on the anchored position, so the stored reference is
// used as it is and no Recompute is needed.
void UIRectangle::SetAnchoredPosition(Vector2 position)
{
    anchoredPosition_ = position;
    Vector3 local = LocalPosition();
    Vector2 wanted = anchorReference_ + position;
    if (local.x != wanted.x || local.y != wanted.y) AssignLocalPosition({wanted.x, wanted.y, local.z});
}

void UIRectangle::SetSizeDelta(Vector2 sizeDelta)
{
    if (sizeDelta.x == sizeDelta_.x && sizeDelta.y == sizeDelta_.y) return;
    sizeDelta_ = sizeDelta;
    Refresh();
}

// --- offsets and corners

Vector2 UIRectangle::LowerLeftOffset() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

void UIRectangle::SetLowerLeftOffset(Vector2 offset)
{
    // With size delta 100, pivot 0.5 and anchored position 0, the offsets are -50 and 50. Setting
    // the lower one to -30 shifts by 20: the size delta becomes 80 and the position 10, giving 10
    // - 40 = -30 and an unmoved 10 + 40 = 50.
    Vector2 shift = offset - LowerLeftOffset();
    sizeDelta_ -= shift;
    anchoredPosition_ += Vector2::Scale(shift, Vector2::one() - pivot_);
    Refresh();
}

Vector2 UIRectangle::UpperRightOffset() const
{
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void UIRectangle::SetUpperRightOffset(Vector2 offset)
{
    Vector2 shift = offset - UpperRightOffset();
    sizeDelta_ += shift;
    // The pivot moves by its own fraction of the growth, which is what holds the lower-left corner
    // still.
    anchoredPosition_ += Vector2::Scale(shift, pivot_);
    Refresh();
}

std::array<Vector3, 4> UIRectangle::LocalCorners() const
{
    float x0 = rect_.XMin(), y0 = rect_.YMin(), x1 = rect_.XMax(), y1 = rect_.YMax();
    return {Vector3(x0, y0, 0), Vector3(x0, y1, 0), Vector3(x1, y1, 0), Vector3(x1, y0, 0)};
}

std::array<Vector3, 4> UIRectangle::WorldCorners() const
{
    std::array<Vector3, 4> corners = LocalCorners();
    const Matrix4x4& toWorld = LocalToWorldMatrix();
    for (Vector3& corner : corners) corner = toWorld.MultiplyPoint3x4(corner);
    return corners;
}

// --- placing

void UIRectangle::SetSizeAlongAxis(int axis, float size)
{
    Vector2 parentSize = ParentRect().Size();
    Vector2 sizeDelta = sizeDelta_;
    // On a parent 800 long with anchors 0.25 to 0.75, a size of 300 needs a delta of 300 - 400 =
    // -100.
    sizeDelta[axis] = size - parentSize[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(sizeDelta);
}

void UIRectangle::PlaceFromParentEdge(RectEdge edge, float inset, float size)
{
    int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    bool farEdge = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = farEdge ? 1.0f : 0.0f;
    // With both anchors on one point the span is zero, so the size delta is the whole size. For
    // the right edge, inset 10, size 100 and pivot 0.5 the position is -10 - 50 = -60, and the
    // rectangle's right edge lies at -60 + 50 = -10.
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // the near edge of the rectangle lies `inset` inside the parent's edge
    anchoredPosition_[axis] = farEdge ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Refresh();
}

void UIRectangle::SwapLayoutAxes(bool keepPlacement, bool includeChildren)
{
    auto swapped = [](Vector2 v) { return Vector2(v.y, v.x); };
    pivot_ = swapped(pivot_);
    sizeDelta_ = swapped(sizeDelta_);
    if (!keepPlacement) {
        anchorMin_ = swapped(anchorMin_);
        anchorMax_ = swapped(anchorMax_);
        anchoredPosition_ = swapped(anchoredPosition_);
    }
    Refresh();
    if (!includeChildren || !Owner()) return;
    // Walks a copy of the child list, because each swap refreshes a rectangle and may call
    // components that change the hierarchy. Only the top rectangle can keep its placement; those
    // below swap in full.
    for (auto& child : std::vector<std::shared_ptr<SceneObject>>(Owner()->Children()))
        if (UIRectangle* rect = Of(child.get())) rect->SwapLayoutAxes(false, true);
}

void UIRectangle::MirrorOnAxis(int axis, bool keepPlacement, bool includeChildren)
{
    if (!keepPlacement) {
        pivot_[axis] = 1.0f - pivot_[axis];
        anchoredPosition_[axis] = -anchoredPosition_[axis];
        // Saved because the next line overwrites it. The ends trade places, so anchors 0 to 0.25
        // become 0.75 to 1 and the span, and with it the size, stays the same.
        float min = anchorMin_[axis];
        anchorMin_[axis] = 1.0f - anchorMax_[axis];
        anchorMax_[axis] = 1.0f - min;
        Refresh();
    }
    if (!includeChildren || !Owner()) return;
    for (auto& child : std::vector<std::shared_ptr<SceneObject>>(Owner()->Children()))
        if (UIRectangle* rect = Of(child.get())) rect->MirrorOnAxis(axis, false, true);
}

} // namespace Engine::UI
