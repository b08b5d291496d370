// The text component: a piece of UI text held as UTF-16 (positions and lengths inside it count
// UTF-16 code units), with UTF-8 access for everything else, and the best-fit sizing switch.
// The boot screen shows its messages through it; the UI work adds layout and drawing.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace Engine::UI {

class Text : public Engine::Component {
    ENGINE_COMPONENT(Text, "Engine.UI.Text")
public:
    Text() = default;

    // The text as UTF-16.
    const std::u16string& GetText16() const { return m_Text; }
    // Replaces the text (UTF-16).
    void SetText16(std::u16string text) { m_Text = std::move(text); }
    // The text as UTF-8.
    std::string GetText() const;
    // Replaces the text (UTF-8; invalid sequences become U+FFFD).
    void SetText(const std::string& text);

    // Whether the font size shrinks or grows so that the text fits its rectangle.
    bool IsBestFit() const { return m_BestFit; }
    // Switches best-fit sizing on or off.
    void SetBestFit(bool bestFit) { m_BestFit = bestFit; }

private:
    std::u16string m_Text;
    bool m_BestFit = false;
};

} // namespace Engine::UI
