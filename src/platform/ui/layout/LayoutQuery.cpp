// Reading the layout elements of an object.
#include "platform/ui/layout/LayoutQuery.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/rect/LayoutInterfaces.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <climits>

namespace Engine::UI {
namespace {

// The best answer so far for one size.
struct Best {
    float value = 0.0f;
    // The lowest int lets the first valid answer win at any higher priority, even an answer of 0.
    int priority = INT_MIN;
    void Offer(float candidate, int candidatePriority)
    {
        if (!(candidate >= 0.0f)) return; // negative (and NaN): no answer
        // Priority beats size: 50 at priority 0 loses to 30 at priority 1, but at equal priority
        // the 50 stays.
        if (candidatePriority > priority || (candidatePriority == priority && candidate > value)) {
            value = candidate;
            priority = candidatePriority;
        }
    }
};

} // namespace

LayoutSizes LayoutQuery::SizesOf(const UIRectangle* rect, int axis)
{
    SceneObject* owner = rect ? rect->Owner() : nullptr;
    if (!owner) return {};
    Best min, preferred, flexible;
    bool active = owner->IsActiveInHierarchy();
    for (const auto& e : rect->Roles().elements) {
        // On an inactive object every element is skipped, so all three sizes come out as 0.
        if (!active || !e.component->IsEnabled() || e.component->IsDestroyed()) continue;
        int priority = e.element->LayoutPriority();
        // Each size is contested separately, so one element may decide the minimum and another the
        // preferred size.
        min.Offer(e.element->MinSize(axis), priority);
        preferred.Offer(e.element->PreferredSize(axis), priority);
        flexible.Offer(e.element->FlexibleSize(axis), priority);
    }
    // A minimum of 80 with a preferred answer of 50 returns 80 for both.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

bool LayoutQuery::IgnoresLayout(const UIRectangle* rect)
{
    SceneObject* owner = rect ? rect->Owner() : nullptr;
    if (!owner) return false;
    for (const auto& e : rect->Roles().elements)
        if (e.component->IsEnabled() && !e.component->IsDestroyed() && e.element->IgnoresLayout()) return true;
    return false;
}

} // namespace Engine::UI
