// Keeps a UI object turned to the main camera: facing the same way as the camera (seen face on)
// or pointing away from it along the line from the camera to the object. Turns on enable and
// every frame while a main camera exists. Main thread only.
#pragma once

#include "platform/core/Component.h"

class CUILookAtCamera : public Engine::Component {
    ENGINE_COMPONENT(CUILookAtCamera, "CUILookAtCamera")
public:
    CUILookAtCamera() = default;

    // On: the object's forward axis is the camera's; off: it points from the camera through the
    // object.
    bool isFaceCamera = false;

protected:
    void OnEnable() override { Turn(); }
    void OnUpdate() override { Turn(); }

private:
    // Turns the object as isFaceCamera says; nothing without a main camera.
    void Turn();
};
