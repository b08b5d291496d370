// The rebuild registry: the UI's pending work, done once a frame at the player loop's canvas
// stage (after the every-frame-after-updates calls) or at once on a forced update.
//
// One pass, in this order: the root canvases take up the screen; the elements registered for
// layout get the pre-layout stage; the dirty layout roots are rebuilt and the registered
// elements get the layout stage (shallow objects first); the registered elements get the
// post-layout stage; the dirty graphics regenerate; then the layout-complete and
// graphics-complete notifications; last, the pass-end listeners (the masks' clipping, which needs
// every rectangle and mesh in place).
//
// Requests are idempotent within a pass. Elements whose owner is destroyed, disabled or inactive
// when the pass reaches them are skipped and dropped (they ask again when enabled). A request
// made while the pass is busy is never run inside the running stage and never lost: one for
// work the pass has not finished yet is that work; any other waits for the next pass. A forced
// update from inside a pass does nothing. Main thread only.
#pragma once

#include "platform/core/Object.h"

#include <functional>

namespace Engine::UI {

class UIRectangle;

enum class RebuildStage { PreLayout, Layout, PostLayout, Graphics };

// Something that takes part in a rebuild pass: a component that steps in before and after the
// layout (a scroll view), a layout controller, a graphic that regenerates its mesh.
class IRebuildElement {
public:
    virtual ~IRebuildElement() = default;
    // The engine object whose life and activity decide whether the element still takes part:
    // usually the component itself.
    virtual Engine::Object* RebuildOwner() = 0;
    // Does the element's work for a stage.
    virtual void Rebuild(RebuildStage stage) = 0;
    // Every layout stage of this pass is done.
    virtual void OnLayoutComplete() {}
    // Every graphic of this pass has regenerated.
    virtual void OnGraphicsComplete() {}
};

class RebuildRegistry {
public:
    RebuildRegistry() = delete;

    // Asks for the element's pre-layout, layout and post-layout stages in the next pass; false
    // when the element's owner is gone.
    static bool RequestLayout(IRebuildElement* element);
    // Withdraws a layout request (an element going away or being disabled).
    static void CancelLayout(IRebuildElement* element);
    // Asks for the element's graphics stage in the next pass; false when its owner is gone.
    static bool RequestGraphics(IRebuildElement* element);
    // Withdraws a graphics request.
    static void CancelGraphics(IRebuildElement* element);
    // Asks for a layout rebuild of a layout root in the next pass (see LayoutRebuild, which finds
    // the root).
    static void RequestLayoutRoot(UIRectangle* root);

    // True while a pass runs its pre-layout, layout or post-layout stage.
    static bool IsRebuildingLayout();
    // True while a pass regenerates graphics.
    static bool IsRebuildingGraphics();
    // True while a pass runs.
    static bool IsRebuilding();

    // Runs the pending work now, the same pass as the frame's, and returns with every position
    // and mesh up to date. Nothing when a pass is running already.
    static void ForceUpdate();

    // The number of passes run since the process started (for tests and tools).
    static int PassCount();

    // Registers a process-wide call at the end of every pass, in the order registered; returns an
    // id for RemovePassEndListener.
    static int AddPassEndListener(std::function<void()> listener);
    // Removes a pass-end listener; unknown ids are ignored.
    static void RemovePassEndListener(int id);
};

} // namespace Engine::UI
