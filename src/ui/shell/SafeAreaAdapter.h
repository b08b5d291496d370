// Fits the UI rectangle of its object into the screen's safe area (clear of notches, cut-outs
// and rounded corners) once, on creation: its anchors become the safe area's edges as fractions
// of the screen, read from the device. With IgnoreButtom set (the default) the bottom inset is
// not kept clear: the rectangle still reaches the bottom edge of the screen, where a home
// indicator only overlaps what lies there. Main thread only.
#pragma once

#include "platform/core/Component.h"

class SafeAreaAdapter : public Engine::Component {
    ENGINE_COMPONENT(SafeAreaAdapter, "SafeAreaAdapter")
public:
    SafeAreaAdapter() = default;
    // An adapter with the bottom setting given before its creation, as a scene sets it.
    explicit SafeAreaAdapter(bool ignoreButtom) : IgnoreButtom(ignoreButtom) {}
    SafeAreaAdapter(const SafeAreaAdapter&) = default;

    // Leaves the bottom inset out: the lower anchor stays at the screen's bottom edge.
    bool IgnoreButtom = true;

protected:
    // Logs the safe area and sets the anchors (an object without a UI rectangle is left alone).
    void OnCreate() override;
};
