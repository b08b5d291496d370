// The toolkit's own scrollbar: the engine's scrollbar core under the toolkit's names. Its handle
// keeps the size it was configured with: the size property ignores writes, and the scroll rect
// that drives it never sets one. Main thread only.
#pragma once

#include "platform/core/Object.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/ScrollbarCore.h"

namespace ZK_UIFramework::UI {

class CCUiScrollbar : public Engine::UI::ScrollbarCore {
    ENGINE_COMPONENT(CCUiScrollbar, "ZK_UIFramework.UI.CCUiScrollbar")
public:
    CCUiScrollbar() = default;

    // A scroll view named in the scene for other components; the bar itself never uses it.
    Engine::Ref<Engine::UI::ScrollView> TargetScrollrect;
    // The handle's length as configured (0..1); set it before the handle is placed, as a scene
    // does, since the size property ignores writes.
    using ScrollbarCore::m_Size;

    // The properties read and write the core's settings of the same meaning (see
    // ScrollbarCore.h for each contract); a write that does more than store says so here.
    Engine::UI::UIRectangle* handleRect() const { return HandleRect(); }
    // Stores the handle, finds its container and places the handle.
    void handleRect(Engine::UI::UIRectangle* handle) { SetHandleRect(handle); }
    Direction direction() const { return GetDirection(); }
    // Stores the direction and places the handle.
    void direction(Direction value) { SetDirection(value); }
    // The value, stepped when there are steps.
    float value() const { return Value(); }
    // Sets the value with notification.
    void value(float input) { Set(input, true); }
    float size() const { return Size(); }
    // Ignored: the handle keeps its configured size.
    void size(float) {}
    int numberOfSteps() const { return NumberOfSteps(); }
    // Stores the count, re-steps the value (with notification) and places the handle.
    void numberOfSteps(int steps) { SetNumberOfSteps(steps); }
    ScrollEvent& onValueChanged() { return m_OnValueChanged; }
    // Replaces the event with its listeners.
    void onValueChanged(const ScrollEvent& event) { m_OnValueChanged = event; }
    float stepSize() const { return StepSize(); }
    Axis axis() const { return GetAxis(); }
    bool reverseValue() const { return ReverseValue(); }

    // Lists the target scroll view with the core's references for a copied tree.
    void VisitReferences(Engine::ReferenceVisitor& visitor) override;
};

} // namespace ZK_UIFramework::UI
