// The background scaler: keeps a full-screen background covering the screen whatever its aspect
// ratio. It scales its own object up from the 1920 x 1080 design (never below 1) and switches the
// enclosing screen scaler to match the height on screens wider than the reference and the width
// otherwise. It looks again whenever the screen size changes. Main thread only.
#pragma once

#include "platform/core/Component.h"

namespace Tulip {

class BGAdjust : public Engine::Component {
    ENGINE_COMPONENT(BGAdjust, "Tulip.BGAdjust")
public:
    BGAdjust() = default;

    // The screen size at the last adjustment.
    int lastScreenH = 0;
    int lastScreenW = 0;

protected:
    void OnCreate() override { SetMatch(); }
    void OnUpdate() override;

private:
    // Sets the scaler's match and this object's scale for the screen now, and records its size;
    // nothing without a screen scaler on this object or above it.
    void SetMatch();
};

} // namespace Tulip
