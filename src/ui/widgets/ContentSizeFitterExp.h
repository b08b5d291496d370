// A content size fitter with an upper limit per axis: it fits each axis as the engine's fitter
// does (left alone, minimum or preferred size), then keeps the size at or below the axis's limit
// (a negative limit, the default, never limits). The base's driven-properties record is the
// tracker of what it sets. Main thread only.
#pragma once

#include "platform/core/Object.h"
#include "platform/ui/layout/ContentSizeFitter.h"

class ContentSizeFitterExp : public Engine::UI::ContentSizeFitter {
    ENGINE_COMPONENT(ContentSizeFitterExp, "ContentSizeFitterExp")
public:
    ContentSizeFitterExp() = default;
    // A copy has the fit modes and limits; it caches its own rectangle.
    ContentSizeFitterExp(const ContentSizeFitterExp& other)
        : ContentSizeFitter(other), m_MaxWidth(other.m_MaxWidth), m_MaxHeight(other.m_MaxHeight)
    {
    }

    // The width limit (negative: none).
    float maxWdith() const { return m_MaxWidth; }
    // Sets the width limit and asks for a layout rebuild.
    void maxWdith(float limit);
    // The height limit (negative: none).
    float maxHeight() const { return m_MaxHeight; }
    // Sets the height limit and asks for a layout rebuild.
    void maxHeight(float limit);
    // The own rectangle, looked up once.
    Engine::UI::UIRectangle* rectTransform();

    // The limits as a scene sets them, before the fitter runs.
    float m_MaxWidth = -1.0f;
    float m_MaxHeight = -1.0f;

protected:
    // Fits the axis as the fit mode says, then clamps the size to the axis's limit.
    void FitAlongAxis(int axis) override;

private:
    Engine::Ref<Engine::UI::UIRectangle> m_Rect;
};
