// The circular scrollers' arithmetic.
#include "ui/widgets/CircleScrollGeometry.h"

#include <algorithm>
#include <cmath>

namespace ZK_UIFramework::UI {

// The cap applies before the division, so the most it returns is 3 / 2.5 = 1.2. It starts from 0
// at 150 without a jump; 225 gives 0.5 / 2.5 = 0.2.
float WheelDistanceFactor(float distance)
{
    if (distance < 150.0f) return 0.0f;
    return std::min((distance - 150.0f) / 150.0f, 3.0f) / 2.5f;
}

// At distance 300 with offsetScale 0.8 and offsetY 50, the factor is 0.4, the scale 0.92, the rise
// 20 and the mask alpha 0.24.
WheelItemLook WheelLookAt(float distance, float offsetScale, float offsetY)
{
    WheelItemLook look;
    look.factor = WheelDistanceFactor(distance);
    look.scale = 1.0f - look.factor * (1.0f - offsetScale);
    look.rise = look.factor * offsetY;
    look.maskAlpha = look.factor * (1.0f - offsetScale) * 3.0f;
    return look;
}

int NearestIndex(const std::vector<float>& positions, float position)
{
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
        const float distance = std::fabs(positions[i] - position);
        // strictly nearer only, so that the first of a tie stays
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace ZK_UIFramework::UI
