// The hyperlink text: links from the patterns, boxes from the glyph quads, recoloured glyphs,
// underlines, clicks and the default listener.
#include "ui/text/TextHyperlink.h"

#include "ui/text/LinkGeometry.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/base/Exceptions.h"
#include "platform/font/TextGenerator.h"
#include "platform/services/Device.h"
#include "platform/ui/graphics/MeshBuilder.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/ScreenPoints.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>

namespace Hyperlink {

using Engine::Color32;
using Engine::Rect;
using Engine::UIVertex;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::MeshBuilder;

// Each mesh build lays out the text, reads its glyphs back as a triangle stream, searches the text
// for links, then measures and recolours each link's quads before the underlines are added. The
// steps meet in _charIndexMap and _links: the map must cover the text before links are measured,
// and the boxes left in _links serve both the underlines and the click test. A click is turned
// into local coordinates, compared with those boxes and passed to the event of each link it hits.
ENGINE_REGISTER_COMPONENT("ZK_UIFramework", TextHyperlink);

// Only the return action is set: a list is emptied as it comes back, so Get lends an empty vector
// that keeps its earlier capacity.
ObjectPool<std::vector<UIVertex>> TextHyperlink::UIVerticesPool(nullptr,
                                                                [](std::vector<UIVertex>& list) { list.clear(); });

namespace {

constexpr float FloatMax = 3.4028235e38f;

} // namespace

// The text group is non-greedy and ends at the first closing tag, so two links in one text give
// two matches; a greedy group would join them into one.
TextHyperlink::TextHyperlink()
    : linkRegexPattern{RegexPattern("<a href=([^>\\n\\s]+)>(.*?)(</a>)", LinkColor, true)},
      _onClickLink(std::make_shared<ClickLinkEvent>())
{
}

TextHyperlink::TextHyperlink(const TextHyperlink& other)
    : Text(other), linkRegexPattern(other.linkRegexPattern), underline(other.underline),
      _invisibleChars(other._invisibleChars), _onClickLink(std::make_shared<ClickLinkEvent>(*other._onClickLink))
{
    // An enabled original has its default listener in the copied event; left there, a click on the
    // copy would run the original's handler too. The copy adds its own in OnEnable.
    _onClickLink->RemoveListenersOf(&other);
}

TextHyperlink::~TextHyperlink() = default;

void TextHyperlink::SetOnClickLink(std::shared_ptr<ClickLinkEvent> event)
{
    if (!event) event = std::make_shared<ClickLinkEvent>();
    // The default listener moves along only if OnEnable has already added it. For a disabled
    // component the next OnEnable adds it, and adding it here as well would register it twice.
    const bool listening = IsActiveAndEnabled();
    if (listening) _onClickLink->RemoveListener({this, &TextHyperlink::OnClickLinkText});
    _onClickLink = std::move(event);
    if (listening) _onClickLink->AddListener({this, &TextHyperlink::OnClickLinkText});
}

// --- links

void TextHyperlink::AddLink(int32_t startIndex, std::u16string link, std::u16string content,
                            std::shared_ptr<ClickLinkEvent> onClick)
{
    CheckLinkException(startIndex, static_cast<int32_t>(content.size()), onClick);
    _links.emplace_back(startIndex, std::move(link), std::move(content), std::move(onClick));
}

void TextHyperlink::AddLink(int32_t startIndex, int32_t length, std::optional<Engine::Color> linkColor,
                            std::shared_ptr<ClickLinkEvent> onClick)
{
    CheckLinkException(startIndex, length, onClick);
    _links.emplace_back(startIndex, length, linkColor, std::move(onClick));
}

void TextHyperlink::AddLink(int32_t startIndex, std::u16string link, std::u16string content,
                            std::optional<Engine::Color> linkColor, std::shared_ptr<ClickLinkEvent> onClick)
{
    CheckLinkException(startIndex, static_cast<int32_t>(content.size()), onClick);
    _links.emplace_back(startIndex, std::move(link), std::move(content), linkColor, std::move(onClick));
}

void TextHyperlink::CheckLinkException(int32_t startIndex, int32_t length,
                                       const std::shared_ptr<ClickLinkEvent>& onClick) const
{
    // Lengths are compared in 64 bits so that startIndex + length cannot wrap. With 10 units,
    // start 8 and length 2 fit (8 + 2 = 10) but length 3 does not; an empty text refuses every
    // start, its last index being -1.
    const int64_t textLength = static_cast<int64_t>(GetText16().size());
    if (!onClick) throw Engine::ArgumentNullException("onClick: a link needs a click event");
    if (startIndex < 0 || startIndex > textLength - 1)
        throw Engine::ArgumentOutOfRangeException("startIndex " + std::to_string(startIndex) +
                                                  " lies outside the text of length " + std::to_string(textLength));
    if (length <= 0 || int64_t(startIndex) + length > textLength)
        throw Engine::ArgumentOutOfRangeException("length " + std::to_string(length) + " from " +
                                                  std::to_string(startIndex) + " does not fit the text of length " +
                                                  std::to_string(textLength));
}

void TextHyperlink::CleanLink()
{
    _links.clear();
    linkRegexPattern.clear();
}

void TextHyperlink::TryAddMatchLink()
{
    const std::u16string& text = GetText16();
    parser_.Parse(text, linkRegexPattern, parsed_);
    // Remembering the text keeps rebuilds of the same text from repeating the warning; a different
    // text that stops early warns again.
    if (parsed_.Stopped && warnedText_ != text) {
        warnedText_ = text;
        Engine::Debug::LogWarning("Link search stopped early: the text's markup took too many steps to match (" +
                                  std::to_string(parsed_.Links.size()) + " links found, " +
                                  std::to_string(text.size()) + " characters)");
    }
    for (ParsedLink& found : parsed_.Links) {
        // a pattern that matches nothing at all (an empty match) gives a link of no length; it
        // is refused like any bad link, without ending the build
        try {
            // With target and text, the link's length is the text's size and found.Length is not
            // used. Otherwise both stay unset, and a click reports the text under the link's span
            // in their place.
            if (found.Link && found.Text) {
                AddLink(found.StartIndex, std::move(*found.Link), std::move(*found.Text), found.Color, _onClickLink);
            } else {
                AddLink(found.StartIndex, found.Length, found.Color, _onClickLink);
            }
        } catch (const Engine::Exception& error) {
            Engine::Debug::LogException(error);
        }
    }
}

// --- the mesh

Engine::TextGenerator* TextHyperlink::UnderlineGenerator()
{
    if (!GetFont()) return nullptr;
    if (!underlineGenerator_) underlineGenerator_ = std::make_unique<Engine::TextGenerator>();
    const Engine::UI::UIRectangle* rect = Rectangle();
    // Laid out again on each call, so a changed underline string or setting takes effect at the
    // next build; without a rectangle the extents are zero.
    underlineGenerator_->Populate(underline, GetGenerationSettings(rect ? rect->Size() : Vector2{}));
    return underlineGenerator_.get();
}

void TextHyperlink::OnPopulateMesh(MeshBuilder& toFill)
{
    if (!GetFont()) return;
    // repacks during the build are this build's own business (see the end)
    struct Restore {
        TextHyperlink* self;
        bool before;
        ~Restore() { self->SetAtlasReactionSuppressed(before); }
    } restore{this, IsAtlasReactionSuppressed()};
    SetAtlasReactionSuppressed(true);

    // the underline's glyph goes into the atlas first: a repack that it causes then comes before
    // the text's own layout, not after it (which would leave the text's coordinates stale)
    UnderlineGenerator();
    Engine::TextGenerator& generator = CachedGenerator();
    // Read after both layouts, so that only a repack during the rest of the build, such as one
    // from an underline layout, makes the count differ at the end.
    const uint64_t packing = generator.Atlas() ? generator.Atlas()->RebuildCount() : 0;
    if (generator.Quads().empty()) {
        toFill.Clear();
        // nothing shows, so nothing can be clicked: the previous text's boxes go too
        _links.clear();
        return;
    }
    AddGlyphQuads(toFill, generator);

    std::shared_ptr<std::vector<UIVertex>> stream = UIVerticesPool.Get();
    toFill.ReadTriangleStream(*stream);
    // Six vertices per character mean that each has a quad. If the space in "a b" draws none, the
    // stream has 12 vertices, fewer than 3 * 6 = 18, and the map must skip it.
    GenerateCharIndexMap(stream->size() < GetText16().size() * CharVertex);
    // The search appends to _links, so without this each build would add its links to those of the
    // build before.
    _links.clear();
    TryAddMatchLink();
    GenerateHrefBoxes(*stream);
    toFill.Clear();
    toFill.LoadTriangleStream(*stream);
    DrawUnderLine(toFill);
    UIVerticesPool.Release(stream);

    // an underline glyph that had to be packed in again moved the text's glyphs: build anew
    if (generator.Atlas() && generator.Atlas()->RebuildCount() != packing) SetMeshDirty();
}

void TextHyperlink::GenerateCharIndexMap(bool verticesReduced)
{
    Hyperlink::GenerateCharIndexMap(_charIndexMap, GetText16(), SupportsRichText(), verticesReduced, _invisibleChars);
}

void TextHyperlink::GenerateHrefBoxes(std::vector<UIVertex>& vertices)
{
    const int64_t count = static_cast<int64_t>(vertices.size());
    for (LinkInfo& link : _links) {
        link.Boxes.clear();
        // Both lookups stay in range because AddLink accepted the span for this text and the map
        // has an entry for each of its characters. If the last index is below the first, the loop
        // does not run and the link gets no box.
        const int32_t first = _charIndexMap[size_t(link.StartIndex)];
        const int32_t last = _charIndexMap[size_t(link.StartIndex + link.Length - 1)];
        const Color32 color(link.Color);
        // A quad counts only when all six of its vertices are in the stream: with 36 vertices,
        // quad 5 (30 to 35) is taken, while quad 6 would need 42.
        for (int64_t q = first; q <= last && CharVertex * q + CharVertex <= count; ++q) {
            float xMin = FloatMax, yMin = FloatMax, xMax = -FloatMax, yMax = -FloatMax;
            for (int64_t i = CharVertex * q; i < CharVertex * q + CharVertex; ++i) {
                UIVertex& v = vertices[size_t(i)];
                if (link.OverwriteColor) v.color = color;
                xMin = std::min(xMin, v.position.x);
                yMin = std::min(yMin, v.position.y);
                xMax = std::max(xMax, v.position.x);
                yMax = std::max(yMax, v.position.y);
            }
            link.Boxes.push_back(Rect::MinMaxRect(xMin, yMin, xMax, yMax));
        }
        // Joining needs the glyph boxes in text order, as a step back to the left marks a new
        // line: left edges 0, 10, 20, 0, 10 give two boxes.
        link.Boxes = CalculateLineBoxes(link.Boxes);
    }
}

void TextHyperlink::DrawUnderLine(MeshBuilder& vh)
{
    for (const LinkInfo& link : _links)
        for (const Rect& box : link.Boxes)
            MeshUnderLine(vh, {box.XMin(), box.YMin()}, {box.XMax(), box.YMin()}, link.Color);
}

void TextHyperlink::MeshUnderLine(MeshBuilder& vh, Vector2 startPos, Vector2 endPos, Engine::Color lineColor)
{
    Engine::TextGenerator* generator = UnderlineGenerator();
    // one glyph quad or none: a font without the glyph, or several glyphs, draw no line
    if (!generator || generator->Quads().size() != 1) return;
    const Engine::GlyphQuad& glyph = generator->Quads().front();
    // The corner order must match glyph.Uv, which is read with the same index. The strip reaches 8
    // units past the box on both sides and 4 below it: a box from x 10 to 50 with its bottom at
    // -20 gives x 2 to 58 and y -20 to -24.
    const Vector3 corners[4] = {
        {startPos.x - 8, startPos.y, 0},
        {endPos.x + 8, endPos.y, 0},
        {endPos.x + 8, endPos.y - 4, 0},
        {startPos.x - 8, startPos.y - 4, 0},
    };
    const Color32 color(lineColor);
    for (int k = 0; k < 4; ++k) {
        _tempVerts[size_t(k)] = UIVertex::Make(corners[k], color, glyph.Uv[k]);
    }
    vh.AddQuad(_tempVerts);
}

// --- clicks

Engine::UI::Canvas* TextHyperlink::RootCanvas()
{
    if (Engine::UI::Canvas* cached = _root.Get()) return cached;
    _root = Engine::UI::Canvas::Of(Owner());
    return _root.Get();
}

Vector3 TextHyperlink::CalculateLocalPosition(Vector2 position, const Engine::Camera* pressEventCamera)
{
    Engine::UI::Canvas* canvas = RootCanvas();
    if (!canvas) return {};
    // On an overlay canvas the screen position serves directly as a world position; the other
    // modes need the camera to convert it.
    if (canvas->GetRenderMode() == Engine::UI::RenderMode::ScreenOverlay)
        return GetTransform()->WorldToLocalPoint({position.x, position.y, 0.0f});
    Vector2 local;
    Engine::UI::ScreenPoints::ToLocalPoint(*GetTransform(), position, pressEventCamera, local);
    return {local.x, local.y, 0.0f};
}

void TextHyperlink::OnPointerClick(Engine::UI::PointerEvent& e)
{
    const Vector3 at = CalculateLocalPosition(e.position, e.pressCamera.Get());
    const Vector2 point{at.x, at.y};
    const std::u16string& text = GetText16();
    // the callbacks may change the links (a new text, a forced rebuild): fire from a copy
    const std::vector<LinkInfo> links = _links;
    for (const LinkInfo& link : links) {
        // One hit is enough, so a link that covers several lines fires once per click; overlapping
        // links each fire.
        if (!std::any_of(link.Boxes.begin(), link.Boxes.end(), [&](const Rect& box) { return box.Contains(point); }))
            continue;
        // boxes of an earlier text may outlive it: the span is cut to the text as it is now
        const size_t start = std::min(text.size(), size_t(std::max(0, link.StartIndex)));
        // The clamped start matters because substr throws for a start past the end. In a text of 8
        // units, a link at 12 gives an empty span, and one at 6 with length 5 gives 2 units.
        const std::u16string span = text.substr(start, size_t(std::max(0, link.Length)));
        if (link.Callback) {
            link.Callback->Invoke(Engine::Utf16ToUtf8(link.Link ? *link.Link : span),
                                  Engine::Utf16ToUtf8(link.Text ? *link.Text : span));
        }
    }
}

void TextHyperlink::OnEnable()
{
    Text::OnEnable();
    _onClickLink->AddListener({this, &TextHyperlink::OnClickLinkText});
}

// Undoes OnEnable in reverse order. SetOnClickLink relies on this pairing when it takes the
// listener's presence from the enabled state.
void TextHyperlink::OnDisable()
{
    _onClickLink->RemoveListener({this, &TextHyperlink::OnClickLinkText});
    Text::OnDisable();
}

void TextHyperlink::OnClickLinkText(const std::string& link, const std::string& content)
{
    Engine::Debug::Log("超链接信息：" + link + "\n" + content);
    Engine::Device::Current().OpenUrl(link);
}

} // namespace Hyperlink
