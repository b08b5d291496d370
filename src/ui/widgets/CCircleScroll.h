// The circular scroller: a row of equal items on the standard scroll view's content that looks
// like the rim of a wheel (see CircleScrollCore.h). This full form gives every item a chosen
// pivot, can darken far items through an image named "mask" under each item, tells the index
// chosen by a release, and tells once, with the centre index, when a glide comes within 5 units
// of its target.
//
// Main thread only.
#pragma once

#include "ui/widgets/CircleScrollCore.h"

#include <string>
#include <vector>

namespace Engine::UI {
class Image;
} // namespace Engine::UI

namespace ZK_UIFramework::UI {

class CCircleScroll : public CircleScrollCore {
    ENGINE_COMPONENT(CCircleScroll, "ZK_UIFramework.UI.CCircleScroll")
public:
    CCircleScroll() = default;
    // A copy has the settings and the callbacks; it collects its own masks.
    CCircleScroll(const CCircleScroll& other);

    // The pivot every active item gets when the row is packed.
    Engine::Vector2 childPivot{0.5f, 0.5f};
    // Darken far items through each item's "mask" image (collected on the first frame).
    bool needMask = false;
    // Called once with the centre index when a glide comes within 5 units of its target, then
    // cleared.
    Engine::Callback<void(int)> onCenterOnece;
    // Called with the chosen centre index when a horizontal drag ends.
    Engine::Callback<void(int)> dragEndCB;

    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

    static inline const std::string s_MaskName = "mask";

protected:
    Engine::Vector2 ItemPivot() const override { return childPivot; }
    void CollectMasks() override;
    void ChangeChildMask(int index, float value) override;
    void CallCenterOnce() override;
    void HorizontalDragEnded() override;

private:
    // one per child, in child order; empty where a child has no mask image
    std::vector<Engine::Ref<Engine::UI::Image>> _chilrenMask;
};

} // namespace ZK_UIFramework::UI
