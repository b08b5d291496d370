// Looking at a point or at the main camera, every frame.
#include "ui/widgets/BillBoard.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

ENGINE_REGISTER_COMPONENT("Stagehand", BillBoard);

void BillBoard::OnUpdate()
{
    if (!faceMain) {
        GetTransform()->LookAt({tx, ty, tz});
        return;
    }
    if (const Engine::Camera* camera = Engine::Camera::MainCamera()) GetTransform()->LookAt(camera->Position());
}
