// One link of a hyperlink text: where it lies in the text (UTF-16 positions, markup included),
// its target and text for the click event, its colour, and its hit boxes in the text's local
// coordinates (one per line it covers, valid for the current mesh only).
#pragma once

#include "ui/text/ClickLinkEvent.h"

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Hyperlink {

// The colour of links that name none: 75, 122, 247 out of 255.
inline constexpr Engine::Color DefaultLinkColor{0.29411766f, 0.47843137f, 0.96862745f, 1.0f};

class LinkInfo {
public:
    // A link without target or text; a given colour recolours its glyphs.
    LinkInfo(int32_t startIndex, int32_t length, std::optional<Engine::Color> color,
             std::shared_ptr<ClickLinkEvent> callback)
        : StartIndex(startIndex), Length(length), Color(color.value_or(DefaultLinkColor)),
          OverwriteColor(color.has_value()), Callback(std::move(callback))
    {
    }
    // A link with target and text over `length` code units.
    LinkInfo(int32_t startIndex, int32_t length, std::u16string link, std::u16string text,
             std::optional<Engine::Color> color, std::shared_ptr<ClickLinkEvent> callback)
        : StartIndex(startIndex), Length(length), Link(std::move(link)), Text(std::move(text)),
          Color(color.value_or(DefaultLinkColor)), OverwriteColor(color.has_value()), Callback(std::move(callback))
    {
    }
    // A link with target and text, as long as the text.
    LinkInfo(int32_t startIndex, std::u16string link, std::u16string text, std::optional<Engine::Color> color,
             std::shared_ptr<ClickLinkEvent> callback)
        : LinkInfo(startIndex, 0, std::move(link), std::move(text), color, std::move(callback))
    {
        Length = static_cast<int32_t>(Text->size());
    }
    // A link with target and text, as long as the text, in pure blue.
    LinkInfo(int32_t startIndex, std::u16string link, std::u16string text, std::shared_ptr<ClickLinkEvent> callback)
        : LinkInfo(startIndex, std::move(link), std::move(text), Engine::Color::blue(), std::move(callback))
    {
    }

    int32_t StartIndex = 0;
    int32_t Length = 0;
    std::optional<std::u16string> Link;
    std::optional<std::u16string> Text;
    Engine::Color Color = DefaultLinkColor;
    bool OverwriteColor = false;
    std::shared_ptr<ClickLinkEvent> Callback;
    std::vector<Engine::Rect> Boxes;
};

} // namespace Hyperlink
