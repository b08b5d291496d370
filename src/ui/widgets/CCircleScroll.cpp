// The full circular scroller's own parts: the pivot setting, the darkening masks and its two
// index callbacks.
#include "ui/widgets/CCircleScroll.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/rect/UIRectangle.h"

namespace ZK_UIFramework::UI {

// Fills the hooks that CircleScrollCore leaves to its subclasses. CollectMasks builds a list of
// mask images parallel to the row's children, and ChangeChildMask later uses the same index to set
// one image's alpha. The two callbacks both receive the base's _centerIndex, but only the glide's
// one is used up by its call.
ENGINE_REGISTER_COMPONENT("ZK_UIFramework", CCircleScroll);

CCircleScroll::CCircleScroll(const CCircleScroll& other)
    : CircleScrollCore(other), childPivot(other.childPivot), needMask(other.needMask),
      onCenterOnece(other.onCenterOnece), dragEndCB(other.dragEndCB)
{
}

void CCircleScroll::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    CircleScrollCore::VisitReferences(visitor);
    for (auto& mask : _chilrenMask) visitor(mask);
}

void CCircleScroll::CollectMasks()
{
    if (!needMask) return;
    // Emptied first, so that collecting again does not append a second set behind stale entries.
    _chilrenMask.clear();
    Engine::SceneObject* row = _container->Owner();
    for (int i = 0; i < row->ChildCount(); ++i) {
        Engine::SceneObject* mask = row->Child(i)->FindChild(s_MaskName);
        // A child without a mask still takes a slot; skipping it would shift every later index.
        _chilrenMask.emplace_back(mask ? mask->FindComponent<Engine::UI::Image>() : nullptr);
    }
}

void CCircleScroll::ChangeChildMask(int index, float value)
{
    // The list is empty while needMask is off, so its size is checked besides the child count.
    if (index < 0 || index >= ChildCount() || index >= static_cast<int>(_chilrenMask.size())) return;
    Engine::UI::Image* mask = _chilrenMask[index].Get();
    if (!mask) return;
    Engine::Color colour = mask->GetColor();
    colour.a = value;
    mask->SetColor(colour);
}

void CCircleScroll::CallCenterOnce()
{
    if (!onCenterOnece) return;
    // cleared before the call, so that the callback may set a new one
    Engine::Callback<void(int)> once = std::move(onCenterOnece);
    onCenterOnece = nullptr;
    once(_centerIndex);
}

void CCircleScroll::HorizontalDragEnded()
{
    if (dragEndCB) dragEndCB(_centerIndex);
}

} // namespace ZK_UIFramework::UI
