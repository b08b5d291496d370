// A player loop on a manual clock and small helpers for the UI suites: UI objects with their
// rectangles, and comparisons of points within a tolerance.
#pragma once

#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/rect/LayoutInterfaces.h"
#include "platform/ui/rect/UIComponent.h"
#include "platform/ui/rect/UIRectangle.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace UITest {

using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::UIRectangle;

inline void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

inline void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

inline void ExpectCorners(const std::array<Vector3, 4>& actual, const std::array<Vector3, 4>& expected,
                          const std::string& what, float tolerance = 1e-4f)
{
    static const char* names[] = {"bottom-left", "top-left", "top-right", "bottom-right"};
    for (int i = 0; i < 4; ++i) ExpectNear(actual[i], expected[i], what + ", " + names[i], tolerance);
}

using Journal = std::vector<std::string>;

// A layout element and controller of children that notes every call the layout pass makes.
class LayoutProbe : public Engine::UI::UIComponent,
                    public Engine::UI::ILayoutElement,
                    public Engine::UI::ILayoutController {
    ENGINE_COMPONENT(LayoutProbe, "UITest.LayoutProbe")
public:
    LayoutProbe() = default;
    LayoutProbe(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    int rebuilds = 0; // horizontal placements, one per rebuild

    void ComputeLayoutInput(int axis) override { Note("input", axis); }
    float MinSize(int) const override { return -1; }
    float PreferredSize(int) const override { return -1; }
    float FlexibleSize(int) const override { return -1; }
    int LayoutPriority() const override { return 0; }
    void SetLayout(int axis) override
    {
        if (axis == 0) ++rebuilds;
        Note("place", axis);
    }
    Engine::UI::LayoutScope ControlScope() const override { return Engine::UI::LayoutScope::Children; }

private:
    void Note(const char* what, int axis)
    {
        if (journal_) journal_->push_back(tag_ + ":" + what + (axis == 0 ? "x" : "y"));
    }
    Journal* journal_ = nullptr;
    std::string tag_;
};

class UILoopTest : public ::testing::Test {
protected:
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};
    void Frame(double seconds = 1.0 / 60) { loop.StepFrame(seconds); }

    // A UI object with its rectangle.
    static UIRectangle* MakeRect(const std::string& name, SceneObject* parent = nullptr)
    {
        return UIRectangle::Of(UIRectangle::CreateObject(name, parent));
    }
    static UIRectangle* MakeRect(const std::string& name, UIRectangle* parent)
    {
        return MakeRect(name, parent ? parent->Owner() : nullptr);
    }
    // A root rectangle of the given size whose lower-left corner is the world origin, like a
    // screen.
    static UIRectangle* MakeScreen(Vector2 size)
    {
        UIRectangle* screen = MakeRect("screen");
        screen->SetSizeDelta(size);
        screen->SetLocalPosition({size.x * 0.5f, size.y * 0.5f, 0.0f});
        return screen;
    }
};

} // namespace UITest
