// What the layout pass asks of components. A layout element answers how large it would like to
// be along an axis; a layout controller sets rectangles along an axis, either its own (a size
// fitter) or its children's (a layout group, a scroll view). Graphics that know their natural
// size (text, images) are layout elements too, which is why these live beside the rectangle and
// not with the groups.
//
// Axis 0 is x (the horizontal step), axis 1 is y (the vertical step).
#pragma once

namespace Engine::UI {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Computes the answers along the axis; called on children before their parents, x first,
    // and for y only after every x placement, so that a height can depend on a width.
    virtual void ComputeLayoutInput(int axis) = 0;
    // The smallest size along the axis; negative for no answer.
    virtual float MinSize(int axis) const = 0;
    // The size wanted along the axis; negative for no answer.
    virtual float PreferredSize(int axis) const = 0;
    // The share of extra space wanted along the axis; negative for no answer.
    virtual float FlexibleSize(int axis) const = 0;
    // Which element's answers count when an object has several: the highest priority that
    // answers at all.
    virtual int LayoutPriority() const = 0;
    // True when groups leave the object out altogether.
    virtual bool IgnoresLayout() const { return false; }
};

// What a layout controller sets.
enum class LayoutScope { OwnRectangle, Children };

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    // Sets the rectangles it drives along the axis; called on parents before their children, on
    // a rectangle's own-rectangle controllers before its children controllers, x first.
    virtual void SetLayout(int axis) = 0;
    // Whether it sets its own rectangle or its children's; fixed for a component.
    virtual LayoutScope ControlScope() const = 0;
};

} // namespace Engine::UI
