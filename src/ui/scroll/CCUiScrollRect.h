// The toolkit's general scroll rect: the engine's scrolling core under the toolkit's names, kept
// in step with up to two of the toolkit's own scrollbars. Everything it does is the core's: drags
// and the wheel, inertia, the elastic and clamped edges, normalised positions, hidden bars and
// the viewport stretched over them. Main thread only.
#pragma once

#include "platform/ui/controls/ScrollCore.h"
#include "ui/scroll/CCUiScrollbar.h"

namespace ZK_UIFramework::UI {

using Engine::UI::MovementType;
using Engine::UI::ScrollbarVisibility;

class CCUiScrollRect : public Engine::UI::ScrollCore {
    ENGINE_COMPONENT(CCUiScrollRect, "ZK_UIFramework.UI.CCUiScrollRect")
public:
    CCUiScrollRect() = default;

    // The properties read and write the core's settings and state of the same meaning (see
    // ScrollCore.h for each contract); a write that does more than store says so here.
    Engine::UI::UIRectangle* content() const { return Content(); }
    void content(Engine::UI::UIRectangle* rect) { SetContent(rect); }
    bool horizontal() const { return Horizontal(); }
    void horizontal(bool value) { SetHorizontal(value); }
    bool vertical() const { return Vertical(); }
    void vertical(bool value) { SetVertical(value); }
    MovementType movementType() const { return Movement(); }
    void movementType(MovementType value) { SetMovement(value); }
    float elasticity() const { return Elasticity(); }
    void elasticity(float seconds) { SetElasticity(seconds); }
    bool inertia() const { return Inertia(); }
    void inertia(bool value) { SetInertia(value); }
    float decelerationRate() const { return DecelerationRate(); }
    void decelerationRate(float rate) { SetDecelerationRate(rate); }
    float scrollSensitivity() const { return ScrollSensitivity(); }
    void scrollSensitivity(float value) { SetScrollSensitivity(value); }
    Engine::UI::UIRectangle* viewport() const { return Viewport(); }
    // Sets the view and redoes the cached data and the layout.
    void viewport(Engine::UI::UIRectangle* rect) { SetViewport(rect); }
    CCUiScrollbar* horizontalScrollbar() const { return static_cast<CCUiScrollbar*>(HorizontalBar()); }
    // Moves this rect's listener from the old bar to the new one and redoes the cached data.
    void horizontalScrollbar(CCUiScrollbar* bar) { AssignScrollbar(0, bar); }
    CCUiScrollbar* verticalScrollbar() const { return static_cast<CCUiScrollbar*>(VerticalBar()); }
    // Moves this rect's listener from the old bar to the new one and redoes the cached data.
    void verticalScrollbar(CCUiScrollbar* bar) { AssignScrollbar(1, bar); }
    ScrollbarVisibility horizontalScrollbarVisibility() const { return HorizontalScrollbarVisibility(); }
    void horizontalScrollbarVisibility(ScrollbarVisibility value) { SetHorizontalScrollbarVisibility(value); }
    ScrollbarVisibility verticalScrollbarVisibility() const { return VerticalScrollbarVisibility(); }
    void verticalScrollbarVisibility(ScrollbarVisibility value) { SetVerticalScrollbarVisibility(value); }
    float horizontalScrollbarSpacing() const { return HorizontalScrollbarSpacing(); }
    void horizontalScrollbarSpacing(float value) { SetHorizontalScrollbarSpacing(value); }
    float verticalScrollbarSpacing() const { return VerticalScrollbarSpacing(); }
    void verticalScrollbarSpacing(float value) { SetVerticalScrollbarSpacing(value); }
    ScrollRectEvent& onValueChanged() { return m_OnValueChanged; }
    // Replaces the event with its listeners.
    void onValueChanged(const ScrollRectEvent& event) { m_OnValueChanged = event; }
    Engine::UI::UIRectangle* viewRect() { return ViewRect(); }
    Engine::Vector2 velocity() const { return Velocity(); }
    void velocity(Engine::Vector2 value) { SetVelocity(value); }
    Engine::Vector2 normalizedPosition() { return NormalizedPosition(); }
    // Sets x, then y; a value that would move the content by 0.01 or less changes nothing.
    void normalizedPosition(Engine::Vector2 value) { SetNormalizedPosition(value); }
    float horizontalNormalizedPosition() { return HorizontalNormalizedPosition(); }
    // Moves the content along x to the value (as SetNormalizedPosition(value, 0)).
    void horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() { return VerticalNormalizedPosition(); }
    // Moves the content along y to the value (as SetNormalizedPosition(value, 1)).
    void verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
};

} // namespace ZK_UIFramework::UI
