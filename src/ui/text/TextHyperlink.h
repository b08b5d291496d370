// The hyperlink text: a text component that turns marked-up spans of its own text into links.
// On every mesh build it finds the links with its list of link patterns (HyperlinkParser.h),
// works out one box per link per line from the glyph quads, recolours the links' glyphs, draws an
// underline under every box from the underline character's glyph, and on a pointer click inside
// a box fires the link's event with the link's target and text. By default a click writes the
// link to the log and asks the device's browser to open the target.
//
//   auto* text = object->AttachComponent<Hyperlink::TextHyperlink>();
//   text->SetText("详见 <a href=https://example.com/news>公告</a>。");
//   text->onClickLink()->AddListener(...);
//
// Boxes and underlines are in the text's local units; a box belongs to the current mesh only.
// The text is not rewritten: the tags show nothing because the text generator hides every tag
// when rich text is on, which the character-to-quad map relies on. Main thread only.
#pragma once

#include "ui/text/ClickLinkEvent.h"
#include "ui/text/HyperlinkParser.h"
#include "ui/text/LinkInfo.h"
#include "ui/text/ObjectPool.h"
#include "ui/text/RegexPattern.h"

#include "platform/core/Object.h"
#include "platform/render/UIVertex.h"
#include "platform/ui/events/UIEvents.h"
#include "platform/ui/graphics/Text.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class TextGenerator;
} // namespace Engine

namespace Engine::UI {
class Canvas;
}

namespace Hyperlink {

class TextHyperlink : public Engine::UI::Text, public Engine::UI::IClickReceiver {
    ENGINE_COMPONENT(TextHyperlink, "Hyperlink.TextHyperlink")
public:
    static constexpr int CharVertex = 6; // vertices per glyph in the triangle stream
    static constexpr char16_t Tab = 9;
    static constexpr char16_t LineFeed = 10;
    static constexpr char16_t Space = 32;
    static constexpr char16_t LesserThan = 60;
    static constexpr char16_t GreaterThan = 62;
    // The colour of the default pattern's links: 75, 122, 247 out of 255.
    static constexpr Engine::Color LinkColor = DefaultLinkColor;

    // Lends the triangle stream to every build of every hyperlink text; a list given back is
    // emptied.
    static ObjectPool<std::vector<Engine::UIVertex>> UIVerticesPool;

    TextHyperlink();
    // A copy has the patterns, the underline and the click listeners other than the original's own
    // default listener; it finds its links at its own first build.
    TextHyperlink(const TextHyperlink& other);
    ~TextHyperlink() override;

    // The event every link that the patterns find fires when clicked.
    const std::shared_ptr<ClickLinkEvent>& onClickLink() const { return _onClickLink; }
    // Replaces the event (links found from the next build on fire the new one).
    void SetOnClickLink(std::shared_ptr<ClickLinkEvent> event);
    // The links of the current mesh, in the order they were found.
    const std::vector<LinkInfo>& Links() const { return _links; }

    // The link patterns, applied in list order at every build. The default is one pattern:
    // "<a href=([^>\n\s]+)>(.*?)(</a>)" in LinkColor, recolouring the glyphs.
    std::vector<RegexPattern> linkRegexPattern;
    // The string whose single glyph paints the underlines: "￣" (U+FFE3).
    std::u16string underline = u"\uFFE3";

    // Fires the event of every link with a box under the click (all of them, in list order).
    void OnPointerClick(Engine::UI::PointerEvent& e) override;

protected:
    // Appends a link over `content`'s length with target and text, in pure blue. Raises what
    // CheckLinkException raises. The link lasts until the next build.
    void AddLink(int32_t startIndex, std::u16string link, std::u16string content,
                 std::shared_ptr<ClickLinkEvent> onClick);
    // Forgets the links and every pattern, the default one too: nothing is found any more until a
    // pattern is added again.
    void CleanLink();

    void OnPopulateMesh(Engine::UI::MeshBuilder& toFill) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddLink(int32_t startIndex, int32_t length, std::optional<Engine::Color> linkColor,
                 std::shared_ptr<ClickLinkEvent> onClick);
    void AddLink(int32_t startIndex, std::u16string link, std::u16string content,
                 std::optional<Engine::Color> linkColor, std::shared_ptr<ClickLinkEvent> onClick);
    // Raises ArgumentNullException naming "onClick" without a callback, and
    // ArgumentOutOfRangeException naming "startIndex" or "length" for a span outside the text.
    void CheckLinkException(int32_t startIndex, int32_t length, const std::shared_ptr<ClickLinkEvent>& onClick) const;
    // The cached canvas while it lives, else the nearest one on the object or above (then cached).
    Engine::UI::Canvas* RootCanvas();
    void OnClickLinkText(const std::string& link, const std::string& content);

    void TryAddMatchLink();
    void GenerateCharIndexMap(bool verticesReduced);
    void GenerateHrefBoxes(std::vector<Engine::UIVertex>& vertices);
    void DrawUnderLine(Engine::UI::MeshBuilder& vh);
    void MeshUnderLine(Engine::UI::MeshBuilder& vh, Engine::Vector2 startPos, Engine::Vector2 endPos,
                       Engine::Color lineColor);
    Engine::Vector3 CalculateLocalPosition(Engine::Vector2 position, const Engine::Camera* pressEventCamera);
    // The underline string laid out with this text's settings; null when the text has no font.
    Engine::TextGenerator* UnderlineGenerator();

    std::vector<char16_t> _invisibleChars{Space, Tab, LineFeed};
    std::vector<LinkInfo> _links;
    std::vector<int32_t> _charIndexMap;
    Engine::Ref<Engine::UI::Canvas> _root;
    std::shared_ptr<ClickLinkEvent> _onClickLink;
    std::array<Engine::UIVertex, 4> _tempVerts{};

    HyperlinkParser parser_;
    ParseResult parsed_;
    std::unique_ptr<Engine::TextGenerator> underlineGenerator_;
    std::u16string warnedText_; // the text whose link search last stopped early (warned once)
};

} // namespace Hyperlink
