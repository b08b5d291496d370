// The settings shared by every scroll view of the engine and of the toolkit: how the content
// behaves at the view's edges and when a scrollbar shows.
#pragma once

namespace Engine::UI {

// What happens at the view's edges.
enum class MovementType : int {
    Unrestricted = 0, // the content goes anywhere; nothing pulls it back
    Elastic = 1,      // it can be pulled past an edge against growing resistance and springs back
    Clamped = 2,      // it never leaves the view's range
};

// When a scroll view's bar shows.
enum class ScrollbarVisibility : int {
    Permanent = 0,                 // as configured: only whether its axis scrolls decides
    AutoHide = 1,                  // only while the content is larger than the view on its axis
    AutoHideAndExpandViewport = 2, // as AutoHide, and the viewport takes the space of a hidden bar
};

} // namespace Engine::UI
