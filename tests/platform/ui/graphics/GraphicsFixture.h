// A player loop on a manual clock, a fresh device with a 360 x 640 screen and an overlay canvas
// over it, and helpers that read what canvas renderers hold, for the graphics suite.
#pragma once

#include "platform/ui/UIFixture.h"

#include "platform/render/UIVertex.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "services/FreshDevice.h"

#include <string>
#include <vector>

namespace GraphicsTest {

using namespace UITest;
using Engine::Color;
using Engine::Color32;
using Engine::Rect;
using Engine::UIVertex;
using Engine::Vector4;
using Engine::UI::Canvas;
using Engine::UI::CanvasRenderer;
using Engine::UI::Graphic;

inline constexpr int ScreenWidth = 360;
inline constexpr int ScreenHeight = 640;

class GraphicsLoopTest : public UILoopTest {
protected:
    ServicesTest::FreshDevice device;
    UIRectangle* canvasRect = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override
    {
        device->SetScreenSize(ScreenWidth, ScreenHeight);
        canvasRect = MakeRect("Canvas");
        canvas = canvasRect->Owner()->AttachComponent<Canvas>();
    }

    // A UI object of the size under the parent (the canvas when null), centred on its anchor,
    // with a component of type T.
    template <class T, class... Args>
    T* Make(const std::string& name, Vector2 size, UIRectangle* parent = nullptr, Args&&... args)
    {
        UIRectangle* rect = MakeRect(name, parent ? parent : canvasRect);
        rect->SetSizeDelta(size);
        return rect->Owner()->AttachComponent<T>(std::forward<Args>(args)...);
    }
    // Runs the pending rebuild now.
    static void Rebuild() { Engine::UI::RebuildRegistry::ForceUpdate(); }
};

// The canvas renderer's vertex positions (x, y) in order.
inline std::vector<Vector2> Positions(const CanvasRenderer& renderer)
{
    std::vector<Vector2> positions;
    for (const UIVertex& v : renderer.Vertices()) positions.emplace_back(v.position.x, v.position.y);
    return positions;
}

// The canvas renderer's first texture coordinates (u, v) in order.
inline std::vector<Vector2> TextureCoordinates(const CanvasRenderer& renderer)
{
    std::vector<Vector2> uvs;
    for (const UIVertex& v : renderer.Vertices()) uvs.emplace_back(v.uv0.x, v.uv0.y);
    return uvs;
}

inline void ExpectPoints(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected,
                         const std::string& what, float tolerance = 1e-4f)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        ExpectNear(actual[i], expected[i], what + ", vertex " + std::to_string(i), tolerance);
}

} // namespace GraphicsTest
