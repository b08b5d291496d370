// Turning a UI object to the main camera.
#include "ui/widgets/CUILookAtCamera.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

// Turns the object through one method shared by enabling and the frame update, looking the main
// camera up anew on each call.
ENGINE_REGISTER_COMPONENT("Stagehand", CUILookAtCamera);

void CUILookAtCamera::Turn()
{
    if (!Owner()->IsActiveInHierarchy()) return;
    const Engine::Camera* camera = Engine::Camera::MainCamera();
    if (!camera) return;
    Engine::Transform* transform = GetTransform();
    // In the other mode, an object at (0, 0, 5) and a camera at the origin give the direction (0,
    // 0, 5).
    if (isFaceCamera) transform->FaceDirection(camera->Forward());
    else transform->FaceDirection(transform->Position() - camera->Position());
}
