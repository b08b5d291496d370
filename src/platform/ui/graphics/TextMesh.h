// The text-mesh text component: a text in the world rather than on a canvas, on any scene object
// (a damage number over a unit, a label on a board). It is laid out by the text generator like
// the text component, on one line per line feed (nothing wraps or is cut), and drawn like a text: glyph quads in its
// colour from the glyph atlas's texture, placed by the object's transform and drawn by every camera that sees the
// object's layer.
//
// Sizes: the font size is in pixels of the glyph atlas; one such pixel is CharacterSize world
// units (default 0.1, so a 14-pixel text stands 1.4 units tall).
//
// Every enabled text mesh on an active object joins each frame's draw list through
// AppendDrawItems, which a program adds as a draw source of its renderer. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/font/TextGeneratorSettings.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/UIVertex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Font;
class TextGenerator;
class Texture;
struct DrawList;
} // namespace Engine

namespace Engine::UI {

class TextMesh : public Engine::Component {
    ENGINE_COMPONENT(TextMesh, "Engine.UI.TextMesh")
public:
    TextMesh();
    // A copy has the text and every setting; it lays itself out anew.
    TextMesh(const TextMesh& other);
    ~TextMesh() override;

    // The text as UTF-16.
    const std::u16string& GetText16() const { return text_; }
    // Replaces the text (UTF-16); an equal text changes nothing.
    void SetText16(std::u16string text);
    // The text as UTF-8.
    std::string GetText() const;
    // Replaces the text (UTF-8; invalid sequences become U+FFFD).
    void SetText(const std::string& text);

    // The colour of the glyphs that no colour tag covers (default white).
    Color GetColor() const { return color_; }
    // Sets the colour.
    void SetColor(Color color);
    // The font: the default font until one is set; null draws nothing.
    std::shared_ptr<Font> GetFont() const;
    // Draws with the font (null: none).
    void SetFont(std::shared_ptr<Font> font);
    // The font size in atlas pixels (default 14; below 1 draws at 1).
    int GetFontSize() const { return fontSize_; }
    // Sets the font size.
    void SetFontSize(int size);
    // World units per atlas pixel (default 0.1).
    float GetCharacterSize() const { return characterSize_; }
    // Sets the world units per atlas pixel.
    void SetCharacterSize(float size);
    // Which point of the text's block sits at the object's position (upper left: its top-left
    // corner; the default, middle centre: its centre), and how its lines align.
    TextAlignment GetAlignment() const { return alignment_; }
    // Sets which point of the block sits at the object.
    void SetAlignment(TextAlignment alignment);
    // Whether tags are read as markup (default on).
    bool SupportsRichText() const { return richText_; }
    // Switches reading tags on or off.
    void SetRichText(bool richText);

    // The mesh in the object's local space, four vertices per glyph quad, laid out now when the
    // text or a setting changed since.
    const std::vector<UIVertex>& LocalVertices();
    // The glyph atlas's texture (after the first layout).
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

    // Appends the world meshes of every enabled text mesh on an active object to the frame's draw
    // list, one scene item each on its object's layer. The vertices stay valid until a text mesh
    // is changed, moved or destroyed, which is after the frame has been drawn.
    static void AppendDrawItems(DrawList& list);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Layout();

    std::u16string text_;
    Color color_ = Color::white();
    std::shared_ptr<Font> font_;
    bool fontChosen_ = false;
    int fontSize_ = 14;
    float characterSize_ = 0.1f;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool richText_ = true;

    std::unique_ptr<TextGenerator> generator_;
    std::shared_ptr<Texture> texture_;
    std::vector<UIVertex> local_;
    std::vector<UIVertex> world_;
    bool dirty_ = true;
    uint64_t layoutRebuildCount_ = 0; // the atlas's repacks when the mesh was made
};

} // namespace Engine::UI
