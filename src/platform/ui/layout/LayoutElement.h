// The layout-element component: sizes given by hand for an object (a row template's height, a
// fixed-width column), overriding what other elements on the object answer when its priority is
// higher. Every size defaults to -1, no answer. Changing a size asks for a rebuild of the layout
// the object is in.
#pragma once

#include "platform/ui/rect/LayoutInterfaces.h"
#include "platform/ui/rect/UIComponent.h"

namespace Engine::UI {

class LayoutElement : public UIComponent, public ILayoutElement {
    ENGINE_COMPONENT(LayoutElement, "Engine.UI.LayoutElement")
public:
    LayoutElement() = default;

    // Nothing to compute: the sizes are the ones set.
    void ComputeLayoutInput(int) override {}
    float MinSize(int axis) const override { return min_[Axis(axis)]; }
    float PreferredSize(int axis) const override { return preferred_[Axis(axis)]; }
    float FlexibleSize(int axis) const override { return flexible_[Axis(axis)]; }
    int LayoutPriority() const override { return priority_; }
    bool IgnoresLayout() const override { return ignoreLayout_; }

    // Sets the minimum size along the axis (negative: no answer).
    void SetMinSize(int axis, float size) { Set(min_[Axis(axis)], size); }
    // Sets the preferred size along the axis (negative: no answer).
    void SetPreferredSize(int axis, float size) { Set(preferred_[Axis(axis)], size); }
    // Sets the flexible share along the axis (negative: no answer).
    void SetFlexibleSize(int axis, float size) { Set(flexible_[Axis(axis)], size); }
    // Sets the priority (default 1, above the 0 of groups and graphics).
    void SetLayoutPriority(int priority);
    // Makes groups leave the object out (or take it in again).
    void SetIgnoreLayout(bool ignore);

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    void OnParentChanged() override { MarkDirty(); }

private:
    static int Axis(int axis) { return axis == 0 ? 0 : 1; }
    void Set(float& field, float value);
    void MarkDirty();

    float min_[2] = {-1.0f, -1.0f};
    float preferred_[2] = {-1.0f, -1.0f};
    float flexible_[2] = {-1.0f, -1.0f};
    int priority_ = 1;
    bool ignoreLayout_ = false;
};

} // namespace Engine::UI
