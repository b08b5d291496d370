// The text component: its settings, the layout through the text generator, the plain text mesh,
// the atlas texture and its repack notifications, and its answers as a layout element.
#include "platform/ui/graphics/Text.h"

#include "platform/core/TextEncoding.h"
#include "platform/core/TypeRegistry.h"
#include "platform/font/Font.h"
#include "platform/font/TextGenerator.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/DefaultFont.h"
#include "platform/ui/graphics/GlyphAtlasTexture.h"
#include "platform/ui/graphics/MeshBuilder.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>

namespace Engine::UI {

// registered in the engine UI module, so that binders can attach it by its full name
ENGINE_REGISTER_COMPONENT("Engine.UI", Text);

Text::Text() : m_Generator(std::make_unique<TextGenerator>()) {}

// The copy gets its own generator, and the atlas texture, the layout generator and the listener
// fields keep their defaults. Copying the listener token would let the copy's StopListening remove
// the original's listener. A new setting has to be added to this list by hand, or copies fall back
// to its default.
Text::Text(const Text& other)
    : Graphic(other), m_Text(other.m_Text), m_Font(other.m_Font), m_FontChosen(other.m_FontChosen),
      m_FontSize(other.m_FontSize), m_LineSpacing(other.m_LineSpacing), m_RichText(other.m_RichText),
      m_Alignment(other.m_Alignment), m_HorizontalOverflow(other.m_HorizontalOverflow),
      m_VerticalOverflow(other.m_VerticalOverflow), m_BestFit(other.m_BestFit), m_MinSize(other.m_MinSize),
      m_MaxSize(other.m_MaxSize), m_Generator(std::make_unique<TextGenerator>())
{
}

// The atlas's listener captures this, so it has to be gone before the object is.
Text::~Text() { StopListening(); }

// --- the text

void Text::SetText16(std::u16string text)
{
    if (text == m_Text) return;
    m_Text = std::move(text);
    SetLayoutAndMeshDirty();
}

std::string Text::GetText() const { return Utf16ToUtf8(m_Text); }

void Text::SetText(const std::string& text) { SetText16(Utf8ToUtf16(text)); }

// --- settings

std::shared_ptr<Font> Text::GetFont() const { return m_FontChosen ? m_Font : DefaultFont(); }

// The font decides which atlas and texture are drawn from, so this asks for everything anew, where
// the other setters ask for layout and mesh.
void Text::SetFont(std::shared_ptr<Font> font)
{
    // m_FontChosen is tested first because m_Font starts null: SetFont(nullptr) on a fresh text
    // must still switch from the default font to none.
    if (m_FontChosen && font == m_Font) return;
    m_Font = std::move(font);
    m_FontChosen = true;
    SetAllDirty();
}

void Text::SetFontSize(int size)
{
    if (size == m_FontSize) return;
    m_FontSize = size;
    SetLayoutAndMeshDirty();
}

void Text::SetLineSpacing(float spacing)
{
    if (spacing == m_LineSpacing) return;
    m_LineSpacing = spacing;
    SetLayoutAndMeshDirty();
}

void Text::SetRichText(bool richText)
{
    if (richText == m_RichText) return;
    m_RichText = richText;
    SetLayoutAndMeshDirty();
}

void Text::SetAlignment(TextAlignment alignment)
{
    if (alignment == m_Alignment) return;
    m_Alignment = alignment;
    SetLayoutAndMeshDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrap overflow)
{
    if (overflow == m_HorizontalOverflow) return;
    m_HorizontalOverflow = overflow;
    SetLayoutAndMeshDirty();
}

void Text::SetVerticalOverflow(VerticalWrap overflow)
{
    if (overflow == m_VerticalOverflow) return;
    m_VerticalOverflow = overflow;
    SetLayoutAndMeshDirty();
}

void Text::SetBestFit(bool bestFit)
{
    if (bestFit == m_BestFit) return;
    m_BestFit = bestFit;
    SetLayoutAndMeshDirty();
}

void Text::SetMinSize(int size)
{
    if (size == m_MinSize) return;
    m_MinSize = size;
    SetLayoutAndMeshDirty();
}

void Text::SetMaxSize(int size)
{
    if (size == m_MaxSize) return;
    m_MaxSize = size;
    SetLayoutAndMeshDirty();
}

void Text::SetLayoutAndMeshDirty()
{
    SetLayoutDirty();
    SetMeshDirty();
}

// --- the generator

float Text::PixelsPerUnit() const
{
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

// Extents and font size go in unscaled, in the rectangle's units, with the scale factor beside
// them. Without a rectangle the pivot is the centre.
TextGeneratorSettings Text::GetGenerationSettings(Vector2 extents) const
{
    TextGeneratorSettings settings;
    settings.Font = GetFont();
    settings.FontSize = m_FontSize;
    settings.LineSpacing = m_LineSpacing;
    settings.RichText = m_RichText;
    settings.Alignment = m_Alignment;
    settings.HorizontalOverflow = m_HorizontalOverflow;
    settings.VerticalOverflow = m_VerticalOverflow;
    settings.Extents = extents;
    const UIRectangle* rect = Rectangle();
    settings.Pivot = rect ? rect->Pivot() : Vector2{0.5f, 0.5f};
    settings.ScaleFactor = PixelsPerUnit();
    settings.BestFit = m_BestFit;
    settings.MinSize = m_MinSize;
    settings.MaxSize = m_MaxSize;
    settings.Color = GetColor();
    return settings;
}

// There is no dirty check here: each call hands the text and settings to Populate. The atlas is
// read after that, since the layout decides which atlas the generator uses, and then the listener
// and the texture follow it. The returned reference is to the generator that the next call
// populates again.
TextGenerator& Text::CachedGenerator()
{
    const UIRectangle* rect = Rectangle();
    const Vector2 extents = rect ? rect->Size() : Vector2{};
    // a repack that this layout causes moves nothing it has not yet taken into account
    const bool wasSuppressed = m_AtlasReactionSuppressed;
    // The earlier value is put back rather than false, so that a derived text that suppressed the
    // reaction around its whole build stays suppressed after this call.
    m_AtlasReactionSuppressed = true;
    m_Generator->Populate(m_Text, GetGenerationSettings(extents));
    m_AtlasReactionSuppressed = wasSuppressed;
    ListenToAtlas(m_Generator->Atlas());
    RefreshAtlasTexture(*m_Generator);
    return *m_Generator;
}

const std::vector<GeneratedLine>& Text::Lines() { return CachedGenerator().Lines(); }

// --- the mesh

void Text::OnPopulateMesh(MeshBuilder& mesh)
{
    // Without a font the generator is not run and the mesh gets no quads.
    if (!GetFont()) return;
    AddGlyphQuads(mesh, CachedGenerator());
}

void Text::AddGlyphQuads(MeshBuilder& mesh, const TextGenerator& generator) const
{
    const std::vector<GlyphQuad>& quads = generator.Quads();
    if (quads.empty()) return;
    // Turns generator pixels into rectangle units: at a scale factor of 2, a corner at pixel 30
    // lands at 15 units.
    const float unitsPerPixel = 1.0f / PixelsPerUnit();
    Vector2 offset;
    const Canvas* canvas = GetCanvas();
    const UIRectangle* rect = Rectangle();
    if (canvas && rect) {
        // The first corner alone is snapped and its offset moves the whole text, so the spacing
        // between glyphs stays as laid out. If 10.3 snaps to 10.5, every corner moves by 0.2;
        // snapping each glyph by itself would make the gaps uneven.
        const Vector2 first = quads.front().Position[0] * unitsPerPixel;
        offset = canvas->SnapToPixels(first, *rect) - first;
    }
    // Compares the squared length, so offsets shorter than about 0.00001 units count as none.
    const bool shift = offset.x * offset.x + offset.y * offset.y >= 1e-10f;
    std::array<UIVertex, 4> corners;
    for (const GlyphQuad& quad : quads) {
        for (int k = 0; k < 4; ++k) {
            Vector2 at = quad.Position[k] * unitsPerPixel;
            if (shift) at = at + offset;
            corners[size_t(k)] = UIVertex::Make({at.x, at.y, 0.0f}, quad.Colors[k], quad.Uv[k]);
        }
        mesh.AddQuad(corners);
    }
}

// --- the atlas and its texture

std::shared_ptr<TextureBase> Text::GetMainTexture() const { return m_AtlasTexture; }

// Compares texture objects, not their contents, so the material is asked for again when the atlas
// or font leads to another object. Without an atlas or a font the texture becomes null.
void Text::RefreshAtlasTexture(const TextGenerator& generator)
{
    GlyphAtlas* atlas = generator.Atlas();
    std::shared_ptr<Font> font = GetFont();
    std::shared_ptr<Texture> texture = atlas && font ? GlyphAtlasTexture::For(font, *atlas) : nullptr;
    if (texture == m_AtlasTexture) return;
    m_AtlasTexture = std::move(texture);
    SetMaterialDirty();
}

// Runs after each layout, so an unchanged atlas returns at once and keeps its registration.
// Otherwise the old listener is removed before the new one is added, which leaves at most one; a
// null atlas leaves none.
void Text::ListenToAtlas(GlyphAtlas* atlas)
{
    if (atlas == m_ListenedAtlas) return;
    StopListening();
    if (!atlas) return;
    m_ListenedFont = GetFont();
    m_ListenedAtlas = atlas;
    // The flag is read when the repack happens, not when the listener is added, so suppression can
    // be switched around a single build.
    m_ListenerToken = atlas->AddRebuiltListener([this](const GlyphAtlas&) {
        if (!m_AtlasReactionSuppressed) SetMeshDirty();
    });
}

void Text::StopListening()
{
    // The listener is removed while m_ListenedFont still holds the font; releasing the font first
    // could take the atlas with it. Clearing the pointer makes repeated calls harmless, as when
    // disabling, destroying and the destructor follow one another.
    if (m_ListenedAtlas) m_ListenedAtlas->RemoveRebuiltListener(m_ListenerToken);
    m_ListenedAtlas = nullptr;
    m_ListenedFont.reset();
    m_ListenerToken = 0;
}

// A disabled text no longer reacts to repacks. The next CachedGenerator call registers again,
// because m_ListenedAtlas is null by then.
void Text::OnDisable()
{
    StopListening();
    Graphic::OnDisable();
}

void Text::OnDestroy()
{
    StopListening();
    Graphic::OnDestroy();
}

// --- as a layout element

float Text::PreferredSize(int axis) const
{
    // Measuring has its own generator, made at the first request, so that it never replaces the
    // quads and lines that m_Generator holds for the mesh.
    if (!m_LayoutGenerator) m_LayoutGenerator = std::make_unique<TextGenerator>();
    const float pixelsPerUnit = PixelsPerUnit();
    // The generator answers in pixels and layout wants units: 300 pixels at a scale factor of 2
    // give 150.
    if (axis == 0) return m_LayoutGenerator->PreferredWidth(m_Text, GetGenerationSettings({})) / pixelsPerUnit;
    const UIRectangle* rect = Rectangle();
    // The height depends on the width the rectangle has now, so the width has to be settled before
    // the height is asked for. Without a rectangle the text is measured at width 0.
    const float width = rect ? GetPixelAdjustedRect().width : 0.0f;
    return m_LayoutGenerator->PreferredHeight(m_Text, GetGenerationSettings({width, 0.0f})) / pixelsPerUnit;
}

} // namespace Engine::UI
