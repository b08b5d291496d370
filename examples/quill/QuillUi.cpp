// The game's UI building blocks.
#include "QuillUi.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/UIRectangle.h"

using Engine::UI::UIRectangle;

namespace Quill {

// Builds UI objects in layers: MakeRect creates the object and places its rectangle, MakePanel and
// MakeLabel attach a graphic to such an object, and MakeButton puts a button on a panel with a
// label as its child. The functions share no state, and each returns the component it added or
// placed, so callers reach the object through Owner().
UIRectangle* MakeRect(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 size,
                      Engine::Vector2 position)
{
    Engine::SceneObject* object = UIRectangle::CreateObject(name, parent);
    object->SetLayer(UILayer);
    UIRectangle* rect = UIRectangle::Of(object);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    // With both anchors on the same point, the size delta is the full size, whatever the parent's
    // size.
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void Stretch(UIRectangle* rect, float left, float bottom, float right, float top)
{
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetLowerLeftOffset({left, bottom});
    // The upper right offset points outward, so the margins are negated: a right margin of 10
    // becomes -10 and pulls the edge in.
    rect->SetUpperRightOffset({-right, -top});
}

Engine::UI::Image* MakePanel(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 size,
                             Engine::Vector2 position, Engine::Color color)
{
    auto* image = MakeRect(name, parent, size, position)->Owner()->AttachComponent<Engine::UI::Image>();
    image->SetColor(color);
    return image;
}

Engine::UI::Text* MakeLabel(const std::string& name, Engine::SceneObject* parent, const std::string& text, int fontSize,
                            Engine::Vector2 size, Engine::Vector2 position, Engine::Color color)
{
    auto* label = MakeRect(name, parent, size, position)->Owner()->AttachComponent<Engine::UI::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(Engine::TextAlignment::MiddleCenter);
    label->SetColor(color);
    // The caption of a button covers its whole panel, so a label that caught the pointer would
    // take the clicks.
    label->SetRaycastTarget(false);
    label->SetVerticalOverflow(Engine::VerticalWrap::Overflow); // a tight box never loses its line
    label->SetText(text);
    return label;
}

Engine::UI::Button* MakeButton(const std::string& name, Engine::SceneObject* parent, const std::string& caption,
                               Engine::Vector2 size, Engine::Vector2 position, Engine::Color color,
                               std::function<void()> action)
{
    Engine::UI::Image* panel = MakePanel(name, parent, size, position, color);
    auto* button = panel->Owner()->AttachComponent<Engine::UI::Button>();
    // The font size follows the button's height, cut to a whole number: a height of 130 gives
    // 54.6, so 54.
    MakeLabel("caption", panel->Owner(), caption, static_cast<int>(size.y * 0.42f), size, {}, Palette::Ink);
    button->Clicked().AddListener(Engine::Callback<void()>::FromCallable(std::move(action)));
    return button;
}

} // namespace Quill
