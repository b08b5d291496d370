// The plain circular scroller's one-shot call.
#include "ui/widgets/CScrollRectCircle.h"

#include "platform/core/TypeRegistry.h"

namespace ZK_UIFramework::UI {

ENGINE_REGISTER_COMPONENT("ZK_UIFramework", CScrollRectCircle);

void CScrollRectCircle::CallCenterOnce()
{
    if (!onCenterOnece) return;
    Engine::Callback<void()> once = std::move(onCenterOnece);
    onCenterOnece = nullptr;
    once();
}

} // namespace ZK_UIFramework::UI
