// Turns its object every frame to look at a fixed world point, or at the main camera's position.
// Main thread only.
#pragma once

#include "platform/core/Component.h"

class BillBoard : public Engine::Component {
    ENGINE_COMPONENT(BillBoard, "BillBoard")
public:
    BillBoard() = default;

    // On: look at the main camera (when there is one); off: at the point (tx, ty, tz).
    bool faceMain = false;
    float tx = 0.0f;
    float ty = 0.0f;
    float tz = 0.0f;

protected:
    void OnUpdate() override;
};
