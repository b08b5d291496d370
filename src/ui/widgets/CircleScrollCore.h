// What the two circular scrollers share: a horizontal row of equal items on the content of the
// standard scroll view on the same object, re-packed every frame so that items far from the
// middle shrink, rise and close up, a release that glides the nearest item to the middle, and an
// optional object turned with the row like a wheel. CCircleScroll and CScrollRectCircle differ
// only in the item pivot, the darkening masks and their callbacks, which they give through the
// hooks below.
//
// The row's centring positions are filled by the first release or CenterOnChild; until then the
// items keep their full size. Rows are meant to hold active items only: the scaling pairs child i
// with the i-th active item.
//
// Main thread only. Drag events arrive in the input stage (the component sits beside the scroll
// view and hears the same drags); the glide and the re-packing run every frame. The row's items,
// the content and the turned object belong to the scene; the component only refers to them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/base/Callback.h"
#include "platform/core/base/Event.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/events/UIEvents.h"

#include <vector>

namespace Engine {
class SceneObject;
class Transform;
namespace UI {
class ScrollView;
class UIRectangle;
} // namespace UI
} // namespace Engine

namespace ZK_UIFramework::UI {

// The axis a circular scroller glides along. (The scroll adapters number their axes the other
// way round.)
enum class AxisType : int {
    Vertical = 0,
    Horizontal = 1,
};

// Told the scene object of the item that was centred.
using OnCenterHandler = Engine::Callback<void(Engine::SceneObject*)>;

class CircleScrollCore : public Engine::Component,
                         public Engine::UI::IBeginDragReceiver,
                         public Engine::UI::IDragReceiver,
                         public Engine::UI::IEndDragReceiver {
public:
    // --- settings, as a scene gives them
    AxisType m_AxisType = AxisType::Horizontal;
    // Glide to the nearest item after a release.
    bool centerOnChild = true;
    // The share of the remaining way glided per second (clamped to the whole way per frame).
    float centerSpeed = 10.0f;
    // The rise of a far item per unit of the distance factor.
    float offsetY = 50.0f;
    // The scale an item loses per unit of the distance factor is 1 − offsetScale.
    float offsetScale = 0.8f;
    // Raised with the centred item in every glide frame in which the target held still, and at
    // the end of the glide.
    Engine::Event<Engine::SceneObject*> onCenter;
    // Turned about z by the content's x position in degrees, when set.
    Engine::Ref<Engine::Transform> RotateGO;

    // Glides the last listed item that is this object to the middle (the first item when none is).
    void CenterOnChild(Engine::SceneObject* child);
    // Glides the item at the child index to the middle; an index outside the row does nothing.
    void CenterOnChild(int childIndex);

    // --- state, for the scene and for tests
    // The content position that centres each child, as of the last release or CenterOnChild.
    const std::vector<float>& ChildrenPositions() const { return _childrenPos; }
    // The content position the glide heads for.
    float TargetPosition() const { return _targetPos; }
    // The index of the item being centred.
    int CenterIndex() const { return _centerIndex; }
    // True while gliding.
    bool IsCentering() const { return _centering; }

    // --- the scroll view's drags, heard beside it
    // Nothing: the scroll view moves the content.
    void OnBeginDrag(Engine::UI::PointerEvent& e) override;
    // A drag stops any glide.
    void OnDrag(Engine::UI::PointerEvent& e) override;
    // A release picks the nearest item and glides it to the middle.
    void OnEndDrag(Engine::UI::PointerEvent& e) override;

    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

protected:
    CircleScrollCore() = default;
    // A copy has the settings; it takes its scroll view and content on its own creation, and its
    // onCenter starts without listeners, so that a copied wheel does not report to the original's.
    CircleScrollCore(const CircleScrollCore& other);

    // Takes the scroll view on this object and its content, and lets the content go anywhere.
    void OnCreate() override;
    // Reads the item size from the first child and packs the row.
    void OnFirstFrame() override;
    // The glide, the re-packing and the turn.
    void OnUpdate() override;

    // --- what the twins do differently
    // The pivot every active item gets.
    virtual Engine::Vector2 ItemPivot() const = 0;
    // Collects the darkening images on the first frame (the default collects none).
    virtual void CollectMasks() {}
    // Sets the alpha of the child's darkening image, when it has one.
    virtual void ChangeChildMask(int index, float value) {}
    // Calls and clears the one-shot callback for a glide that came near its target, when set.
    virtual void CallCenterOnce() = 0;
    // Tells what a horizontal release chose.
    virtual void HorizontalDragEnded() {}

    // The content's width.
    float GetContainerWidth() const;
    int ChildCount() const;

    Engine::Ref<Engine::UI::UIRectangle> _container;
    std::vector<float> _childrenPos;
    Engine::Ref<Engine::UI::ScrollView> _scrollRect;
    Engine::Vector3 _startPosition;
    int _currentScreen = 0;
    float _targetPos = 0.0f;
    bool _centering = false;
    Engine::Vector2 _childSizeDelta;
    std::vector<Engine::Ref<Engine::UI::UIRectangle>> _childList;
    int _centerIndex = 0;
    bool _isInited = false;

private:
    // Where the row's item at the index starts: the scaled widths of every child before it.
    float GetChildPosByIndex(int index, float childSize) const;
    // The entry nearest to the position (the first on ties), remembered as the centre index; 0
    // for an empty row.
    float FindClosestPos(float currentPos);
    // Packs the active items left to right by their scaled widths and sizes the content to them.
    void ResetPosition();
    // Computes the centring position of every child from the current scales.
    void ResetChildrenPos();
    // Scales, lifts, darkens and narrows each item by its distance from the position, then packs.
    void ChangeChildPosScale(float currentPos);
    // Follows a target that the re-packing moved (true); otherwise tells onCenter (false).
    bool FixTargetPos();
    void RotateWithScroll();
    float ContainerAlong(AxisType axis) const;
    void SetContainerAlong(AxisType axis, float value);
};

} // namespace ZK_UIFramework::UI
