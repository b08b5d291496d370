// The text component: a graphic that draws a piece of UI text, held as UTF-16 (positions and
// lengths inside it count UTF-16 code units), with UTF-8 access for everything else. It lays the
// text out with the text generator for its rectangle (font, size, line spacing, rich text,
// alignment, wrapping and truncation, best fit, its colour), keeps that generator with its last
// result, turns the glyph quads into its mesh and draws from the glyph atlas's texture. It is a
// layout element too: its preferred width is the widest line unwrapped, its preferred height
// that of the lines wrapped at its width.
//
// Units: the generator works in pixels, the rectangle's units times the canvas's scale factor
// (PixelsPerUnit); the mesh is in the rectangle's local units, the pivot at the origin.
//
// Setting an equal text does nothing. Lines() always describes the current text: it lays the text
// out when the text or the rectangle changed since the last mesh. When the glyph atlas is
// repacked (another text's glyphs did not fit) the text asks for a new mesh, since its texture
// coordinates moved; while it builds its own mesh it ignores such news (the build takes the
// glyphs as they are after the repack anyway).
//
// The default font is Noto Sans CJK (see platform/font/Font.h); SetFont(nullptr) leaves the text
// without a font, and it then draws nothing. The boot screen shows its messages through this
// component. Main thread only.
#pragma once

#include "platform/font/GeneratedText.h"
#include "platform/font/GlyphAtlas.h"
#include "platform/font/TextGeneratorSettings.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/rect/LayoutInterfaces.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Font;
class TextGenerator;
class Texture;
} // namespace Engine

namespace Engine::UI {

class Text : public Graphic, public ILayoutElement {
    ENGINE_COMPONENT(Text, "Engine.UI.Text")
public:
    Text();
    // A copy has the text and every setting; it lays itself out anew.
    Text(const Text& other);
    ~Text() override;

    // --- the text
    // The text as UTF-16.
    const std::u16string& GetText16() const { return m_Text; }
    // Replaces the text (UTF-16); an equal text changes nothing, another asks for layout and mesh.
    void SetText16(std::u16string text);
    // The text as UTF-8.
    std::string GetText() const;
    // Replaces the text (UTF-8; invalid sequences become U+FFFD), as SetText16.
    void SetText(const std::string& text);

    // --- how it is laid out (each change asks for layout and mesh)
    // The font: the default font until one is set; null when set to none.
    std::shared_ptr<Font> GetFont() const;
    // Draws with the font (null: none, nothing is drawn).
    void SetFont(std::shared_ptr<Font> font);
    // The font size in the rectangle's units (default 14).
    int GetFontSize() const { return m_FontSize; }
    // Sets the font size; sizes below 1 draw at 1.
    void SetFontSize(int size);
    // The pitch of lines as a multiple of each line's height (default 1).
    float GetLineSpacing() const { return m_LineSpacing; }
    // Sets the line spacing.
    void SetLineSpacing(float spacing);
    // Whether tags are read as markup and hidden (default on).
    bool SupportsRichText() const { return m_RichText; }
    // Switches reading tags on or off.
    void SetRichText(bool richText);
    // Where the lines sit in the rectangle (default upper left).
    TextAlignment GetAlignment() const { return m_Alignment; }
    // Sets where the lines sit.
    void SetAlignment(TextAlignment alignment);
    // Whether lines wrap at the rectangle's width (default) or run past it.
    HorizontalWrap GetHorizontalOverflow() const { return m_HorizontalOverflow; }
    // Sets whether lines wrap.
    void SetHorizontalOverflow(HorizontalWrap overflow);
    // Whether lines below the rectangle are dropped (default) or run past it.
    VerticalWrap GetVerticalOverflow() const { return m_VerticalOverflow; }
    // Sets whether lines below the rectangle are dropped.
    void SetVerticalOverflow(VerticalWrap overflow);
    // Whether the font size shrinks or grows within [min, max] so that the text fits its rectangle.
    bool IsBestFit() const { return m_BestFit; }
    // Switches best-fit sizing on or off.
    void SetBestFit(bool bestFit);
    // The smallest and largest sizes best fit picks from (default 10 and 40).
    int GetMinSize() const { return m_MinSize; }
    // Sets the smallest size best fit may pick.
    void SetMinSize(int size);
    int GetMaxSize() const { return m_MaxSize; }
    // Sets the largest size best fit may pick.
    void SetMaxSize(int size);

    // --- the generator
    // Pixels per unit of the rectangle: the canvas's scale factor, 1 without a canvas.
    float PixelsPerUnit() const;
    // The generator's settings for a layout within extents (the rectangle's units): the text's
    // font and settings, its colour, the rectangle's pivot and the canvas's scale factor.
    TextGeneratorSettings GetGenerationSettings(Vector2 extents) const;
    // The generator of the mesh, holding the layout of the current text in the current
    // rectangle (laid out now when either changed since).
    TextGenerator& CachedGenerator();
    // The lines of the current text as laid out in the current rectangle (see CachedGenerator).
    const std::vector<GeneratedLine>& Lines();

    // --- drawing
    // The glyph atlas's texture, once the text has been laid out.
    std::shared_ptr<TextureBase> GetMainTexture() const override;

    // --- as a layout element
    // Nothing to prepare: the sizes are worked out when asked for.
    void ComputeLayoutInput(int axis) override {}
    // 0 on both axes.
    float MinSize(int axis) const override { return 0.0f; }
    // x: the widest line, unwrapped; y: the height of the lines wrapped at the rectangle's width.
    float PreferredSize(int axis) const override;
    // None (-1).
    float FlexibleSize(int axis) const override { return -1.0f; }
    // 0, like every plain layout element.
    int LayoutPriority() const override { return 0; }

protected:
    // Lays the text out for the rectangle and adds its glyph quads to the mesh.
    void OnPopulateMesh(MeshBuilder& mesh) override;
    // Adds the generator's glyph quads to the mesh as the plain text mesh: positions from pixels
    // to the rectangle's units, moved together onto whole pixels when the canvas snaps (by the
    // first vertex's offset), four vertices and two triangles per quad in the quad's corner order.
    void AddGlyphQuads(MeshBuilder& mesh, const TextGenerator& generator) const;
    // While suppressed, a repack of the glyph atlas does not ask for a new mesh (a derived text
    // that generates more glyphs during its build sets this around the build).
    void SetAtlasReactionSuppressed(bool suppressed) { m_AtlasReactionSuppressed = suppressed; }
    bool IsAtlasReactionSuppressed() const { return m_AtlasReactionSuppressed; }
    // Asks for a new layout and mesh (a setting that changes the layout changed).
    void SetLayoutAndMeshDirty();
    // Points the texture at the generator's atlas as it is now; a new texture object asks for the
    // material to be handed over again.
    void RefreshAtlasTexture(const TextGenerator& generator);

    void OnDisable() override;
    void OnDestroy() override;
    // The text is laid out in pixels: a new scale factor is a new layout.
    void OnCanvasScaleChanged() override { SetLayoutAndMeshDirty(); }

private:
    void ListenToAtlas(GlyphAtlas* atlas);
    void StopListening();

    std::u16string m_Text;
    std::shared_ptr<Font> m_Font;
    bool m_FontChosen = false; // false: the default font
    int m_FontSize = 14;
    float m_LineSpacing = 1.0f;
    bool m_RichText = true;
    TextAlignment m_Alignment = TextAlignment::UpperLeft;
    HorizontalWrap m_HorizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap m_VerticalOverflow = VerticalWrap::Truncate;
    bool m_BestFit = false;
    int m_MinSize = 10;
    int m_MaxSize = 40;

    std::unique_ptr<TextGenerator> m_Generator;
    mutable std::unique_ptr<TextGenerator> m_LayoutGenerator; // preferred sizes, apart from the mesh's result
    std::shared_ptr<Texture> m_AtlasTexture;
    bool m_AtlasReactionSuppressed = false;
    // the atlas whose repacks it hears, with its font held so that the atlas outlives the listener
    std::shared_ptr<Font> m_ListenedFont;
    GlyphAtlas* m_ListenedAtlas = nullptr;
    GlyphAtlas::ListenerToken m_ListenerToken = 0;
};

} // namespace Engine::UI
