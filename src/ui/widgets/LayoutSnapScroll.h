// What the three layout-driven scroll adapters share. Each sits beside the standard scroll view
// and hears its drags; from the layout group on the view's content (a horizontal, vertical or
// grid group: its spacing, cell size and padding) and the items' sizes it computes a snap
// position for every item, and when a drag ends it glides the content to the position it picks
// and tells which item is there. CScrollRectCenter, CScrollRectCustom and CScrollRectFreedom
// differ in the points that meet at a snap and in how a release picks its position, which they
// give through the hooks below.
//
// The positions are built on enable and again whenever the number of content children changes;
// each build jumps to the start item. Configuration mistakes are logged as errors and leave the
// adapter without positions: a release then reports no item and glides to 0.
//
// Main thread only. Drags arrive in the input stage, the rebuild check and the glide run every
// frame. The content, its items and the layout group belong to the scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/base/Callback.h"
#include "platform/math/Rect.h"
#include "platform/ui/events/UIEvents.h"
#include "ui/widgets/SnapPositions.h"

#include <vector>

namespace Engine {
class SceneObject;
namespace UI {
class GridLayoutGroup;
class LayoutGroup;
class ScrollView;
class UIRectangle;
} // namespace UI
} // namespace Engine

namespace ZK_UIFramework::UI {

// The axis a scroll adapter snaps along. (The circular scrollers number theirs the other way.)
enum class ScrollDir : int {
    Horizontal = 0,
    Vertical = 1,
};

// The recycling lists' cell callback: told one scene object (here the item at the snap point, or
// none).
using RecycleBackFunction = Engine::Callback<void(Engine::SceneObject* go)>;

class LayoutSnapScroll : public Engine::Component,
                         public Engine::UI::IBeginDragReceiver,
                         public Engine::UI::IDragReceiver,
                         public Engine::UI::IEndDragReceiver {
public:
    // --- settings, as a scene gives them
    ScrollDir Dir = ScrollDir::Horizontal;
    // Told the item at the snap point when a drag ends, on every build of a horizontal adapter,
    // and on SetStartPosition.
    RecycleBackFunction OnCenterChanged;
    // The share of the remaining way glided per second (clamped to the whole way per frame).
    float MoveToCenterSpeed = 10.0f;

    // Jumps the content to the snap position of the item (a negative index: the last position)
    // and tells OnCenterChanged; nothing without content or for an index past the items or the
    // positions.
    void SetStartPosition(int index);
    // Sets the item callback (kept when it is already that one).
    void SetOnCenterChangedFunction(RecycleBackFunction callback);
    // The content's child at the snap point, or null when no item is there.
    Engine::SceneObject* CurCenterChildItem() const;

    // --- state, for the scene and for tests
    // The snap position of each item, as of the last build.
    const std::vector<float>& ChildrenPositions() const { return _childrenPos; }
    // The content position the glide heads for.
    float TargetPosition() const { return _targetPos; }
    // True while gliding.
    bool IsCentering() const { return _isCentering; }

    // --- the scroll view's drags, heard beside it
    // A new drag stops the glide and forgets the item at the snap point.
    void OnBeginDrag(Engine::UI::PointerEvent& e) override;
    // Dragging stops the glide.
    void OnDrag(Engine::UI::PointerEvent& e) override;
    // A release picks the position to glide to and tells the item there.
    void OnEndDrag(Engine::UI::PointerEvent& e) override;

    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

protected:
    LayoutSnapScroll() = default;
    // A copy has the settings and the callback; it takes its view and layout on its own creation.
    LayoutSnapScroll(const LayoutSnapScroll& other);

    // Takes the scroll view on this object, its content and the content's layout group.
    void OnCreate() override;
    // Builds the positions.
    void OnEnable() override;
    // Rebuilds when the content's children changed in number, and glides.
    void OnUpdate() override;
    // Drops the item callback.
    void OnDestroy() override;

    // --- what the siblings do differently
    // The points that meet at a snap along the axis, for this viewport.
    virtual SnapReference ReferenceAlong(ScrollDir dir, const Engine::Rect& viewport) const = 0;
    // Told after the positions of a horizontal grid were built.
    virtual void HorizontalGridBuilt(const Engine::Rect& viewport, const Engine::UI::GridLayoutGroup& grid, int count)
    {
    }
    // The position a release at currentPos glides to, with the index of the item there (-1 for
    // none). The default takes the nearest position, the first of equally near ones, looking no
    // further than the first position at which StopsScanAfter holds.
    virtual float ChoosePosition(float currentPos, int& index) const;
    // True when no position after this one may be chosen (the default: never).
    virtual bool StopsScanAfter(float position) const { return false; }

    // The width / height of the content's child at the index, 0 past the last child.
    float GetChildItemWidth(int index) const;
    float GetChildItemHeight(int index) const;
    // The scroll view's own rectangle.
    Engine::Rect ViewportRect() const;
    // The content's rectangle.
    Engine::Rect ContentRect() const;

    bool _isCentering = false;
    Engine::Ref<Engine::UI::ScrollView> _scrollView;
    Engine::Ref<Engine::UI::UIRectangle> _content;
    Engine::Ref<Engine::UI::LayoutGroup> _layoutGroup;
    std::vector<float> _childrenPos;
    float _targetPos = 0.0f;
    int _curCenterChildIndex = -1;
    int _childCount = 0;
    int _startPositionIndex = 0;

private:
    // Builds the positions from the layout group and jumps to the start item.
    void Reset();
    // Picks the position for a release at currentPos, stores its item's index and tells
    // OnCenterChanged.
    float FindClosestChildPos(float currentPos, int& curCenterChildIndex);
    int ContentChildCount() const;
    float ContentAlongAxis() const;
    void SetContentAlongAxis(float value);
};

} // namespace ZK_UIFramework::UI
