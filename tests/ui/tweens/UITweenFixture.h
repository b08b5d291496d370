// The tween fixture (a player loop on a manual clock at 60 frames a second) with a way to hand a
// component any eased factor, also one past 0..1.
#pragma once

#include "platform/tween/TweenFixture.h"

namespace UITweenTest {

class UITweenTest : public TweenTest::TweenTestBase {
protected:
    // Applies the factor through the tween's one hook, as a curve that yields it everywhere
    // would; the tween's own curve is left as it was.
    static void ApplyFactor(Engine::Tweener& tween, float factor)
    {
        Engine::EasingCurve own = tween.curve;
        tween.curve = Engine::EasingCurve({{0.0f, factor, 0.0f, 0.0f}});
        tween.Sample(0.5f, false);
        tween.curve = own;
    }
};

} // namespace UITweenTest
