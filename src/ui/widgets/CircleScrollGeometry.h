// The arithmetic of the circular scrollers, apart from any scene: how far an item lies from the
// middle of the row decides its size, its rise and how dark its mask is, and a release picks the
// centring position nearest to where the row was let go. Pure functions; any thread.
#pragma once

#include <vector>

namespace ZK_UIFramework::UI {

// How an item looks at some distance from the middle.
struct WheelItemLook {
    float factor = 0.0f;    // 0 near the middle, up to 1.2 far out
    float scale = 1.0f;     // the item's uniform scale and the share of its width it keeps
    float rise = 0.0f;      // how far it is lifted, in units
    float maskAlpha = 0.0f; // the alpha of its darkening image
};

// The distance factor: 0 up to 150 units from the middle, growing linearly from there, and held
// at 1.2 from 600 units on, so that the far rim of the wheel stops shrinking.
float WheelDistanceFactor(float distance);

// The look of an item at a distance from the middle: it shrinks by (1 − offsetScale) per unit of
// the factor, rises by offsetY per unit and darkens three times as fast as it shrinks.
WheelItemLook WheelLookAt(float distance, float offsetScale, float offsetY);

// The index of the entry nearest to the position, the first of equally near ones; -1 when there
// are none.
int NearestIndex(const std::vector<float>& positions, float position);

} // namespace ZK_UIFramework::UI
