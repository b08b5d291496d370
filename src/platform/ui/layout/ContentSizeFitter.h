// The content size fitter: sizes its own rectangle along each axis to the minimum or preferred
// size that the object's layout elements (a group on the same object, a text) answer, or leaves
// the axis alone. It drives the size delta of the axes it fits, and records so. Resizing the
// rectangle by other means, or a change of setting, asks for a rebuild.
#pragma once

#include "platform/ui/rect/DrivenProperties.h"
#include "platform/ui/rect/LayoutInterfaces.h"
#include "platform/ui/rect/UIComponent.h"

namespace Engine::UI {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public UIComponent, public ILayoutController {
    ENGINE_COMPONENT(ContentSizeFitter, "Engine.UI.ContentSizeFitter")
public:
    ContentSizeFitter() = default;

    // How the width is fitted (default: left alone).
    FitMode HorizontalFit() const { return fit_[0]; }
    // Sets how the width is fitted; asks for a rebuild when it changed.
    void SetHorizontalFit(FitMode mode) { SetFit(0, mode); }
    // How the height is fitted (default: left alone).
    FitMode VerticalFit() const { return fit_[1]; }
    // Sets how the height is fitted; asks for a rebuild when it changed.
    void SetVerticalFit(FitMode mode) { SetFit(1, mode); }
    // How the axis (0: x, 1: y) is fitted.
    FitMode Fit(int axis) const { return fit_[axis == 0 ? 0 : 1]; }
    // Sets how the axis is fitted; asks for a rebuild when it changed.
    void SetFit(int axis, FitMode mode);

    // The horizontal step starts a new driven record; each step fits its axis.
    void SetLayout(int axis) override;
    // A fitter sets its own rectangle.
    LayoutScope ControlScope() const override { return LayoutScope::OwnRectangle; }
    // Asks for a rebuild of the layout the fitter is in (when it is enabled on an active object).
    void SetDirty();

protected:
    // Sizes the rectangle along the axis as its fit mode says (extended fitters add limits).
    virtual void FitAlongAxis(int axis);

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectangleSizeChanged() override { SetDirty(); }

    DrivenPropertiesRecord record_;

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace Engine::UI
