// The text-mesh text component: its layout, its mesh and its draw items.
#include "platform/ui/graphics/TextMesh.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/font/Font.h"
#include "platform/font/TextGenerator.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/DefaultFont.h"
#include "platform/ui/graphics/GlyphAtlasTexture.h"

#include <algorithm>

namespace Engine::UI {

// Keeps a list of enabled text meshes and turns each into one scene item per frame. Setters just
// mark a mesh dirty; LocalVertices lays it out when the vertices are next wanted, or when the
// glyph atlas has been repacked since. AppendDrawItems walks the list, fetches those local
// vertices, moves them to world space and adds them with the atlas texture. Transforms are applied
// there on each call, so moving an object needs no new layout.
ENGINE_REGISTER_COMPONENT("Engine.UI", TextMesh);

namespace {

// the enabled text meshes on active objects, in the order they were enabled
std::vector<TextMesh*>& Enabled()
{
    // Built at the first call, so it does not depend on the order in which files initialise their
    // statics.
    static std::vector<TextMesh*> list;
    return list;
}

// Does nothing for a mesh that is not listed, so disabling, destroying and the destructor can each
// call it.
void Forget(TextMesh* mesh) { std::erase(Enabled(), mesh); }

} // namespace

TextMesh::TextMesh() : generator_(std::make_unique<TextGenerator>()) {}

// The copy starts dirty with a generator of its own, and it is not in the enabled list until its
// own OnEnable runs.
TextMesh::TextMesh(const TextMesh& other)
    : Component(other), text_(other.text_), color_(other.color_), font_(other.font_), fontChosen_(other.fontChosen_),
      fontSize_(other.fontSize_), characterSize_(other.characterSize_), alignment_(other.alignment_),
      richText_(other.richText_), generator_(std::make_unique<TextGenerator>())
{
}

TextMesh::~TextMesh() { Forget(this); }

void TextMesh::SetText16(std::u16string text)
{
    if (text == text_) return;
    text_ = std::move(text);
    // Several changes before the next LocalVertices call cost one layout.
    dirty_ = true;
}

std::string TextMesh::GetText() const { return Utf16ToUtf8(text_); }

void TextMesh::SetText(const std::string& text) { SetText16(Utf8ToUtf16(text)); }

void TextMesh::SetColor(Color color)
{
    if (color == color_) return;
    color_ = color;
    dirty_ = true;
}

std::shared_ptr<Font> TextMesh::GetFont() const { return fontChosen_ ? font_ : DefaultFont(); }

// Has no equality check: setting the same font again still causes a new layout.
void TextMesh::SetFont(std::shared_ptr<Font> font)
{
    font_ = std::move(font);
    fontChosen_ = true;
    dirty_ = true;
}

void TextMesh::SetFontSize(int size)
{
    if (size == fontSize_) return;
    fontSize_ = size;
    dirty_ = true;
}

void TextMesh::SetCharacterSize(float size)
{
    if (size == characterSize_) return;
    characterSize_ = size;
    dirty_ = true;
}

void TextMesh::SetAlignment(TextAlignment alignment)
{
    if (alignment == alignment_) return;
    alignment_ = alignment;
    dirty_ = true;
}

void TextMesh::SetRichText(bool richText)
{
    if (richText == richText_) return;
    richText_ = richText;
    dirty_ = true;
}

const std::vector<UIVertex>& TextMesh::LocalVertices()
{
    // a repack of the atlas (by any text of the size) moves this text's texture coordinates too
    const GlyphAtlas* atlas = generator_->Atlas();
    // If the mesh was made at repack count 3 and the atlas now stands at 4, its texture
    // coordinates are out of date although no setting changed.
    if (dirty_ || (atlas && atlas->RebuildCount() != layoutRebuildCount_)) Layout();
    return local_;
}

void TextMesh::Layout()
{
    TextGeneratorSettings settings;
    settings.Font = GetFont();
    settings.FontSize = fontSize_;
    settings.RichText = richText_;
    settings.Alignment = alignment_;
    settings.HorizontalOverflow = HorizontalWrap::Overflow;
    settings.VerticalOverflow = VerticalWrap::Overflow;
    // With no extents the box is a point at the object's origin, and the alignment places the
    // block around it.
    settings.Extents = {};
    settings.Color = color_;
    generator_->Populate(text_, settings);
    dirty_ = false;

    local_.clear();
    for (const GlyphQuad& quad : generator_->Quads()) {
        for (int k = 0; k < 4; ++k) {
            // Scales atlas pixels to local units: at the default 0.1, a corner at pixel 14 lands
            // at 1.4.
            const Vector2 at = quad.Position[k] * characterSize_;
            local_.push_back(UIVertex::Make({at.x, at.y, 0.0f}, quad.Colors[k], quad.Uv[k]));
        }
    }
    const GlyphAtlas* atlas = generator_->Atlas();
    // Read after Populate, which may itself cause a repack; an earlier count would make the next
    // LocalVertices call lay out again for nothing.
    layoutRebuildCount_ = atlas ? atlas->RebuildCount() : 0;
    texture_ = atlas && settings.Font ? GlyphAtlasTexture::For(settings.Font, *atlas) : nullptr;
}

void TextMesh::OnEnable()
{
    // A mesh listed twice would be drawn twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void TextMesh::OnDisable() { Forget(this); }

void TextMesh::OnDestroy() { Forget(this); }

void TextMesh::AppendDrawItems(DrawList& list)
{
    for (TextMesh* mesh : Enabled()) {
        const std::vector<UIVertex>& local = mesh->LocalVertices();
        // A mesh without glyphs adds no item.
        if (local.empty()) continue;
        // glyphs that other texts added since go up with the texture before it is drawn
        if (const GlyphAtlas* atlas = mesh->generator_->Atlas()) {
            if (std::shared_ptr<Font> font = mesh->GetFont()) mesh->texture_ = GlyphAtlasTexture::For(font, *atlas);
        }
        const Matrix4x4& toWorld = mesh->GetTransform()->LocalToWorldMatrix();
        mesh->world_.resize(local.size());
        for (size_t i = 0; i < local.size(); ++i) {
            // Copies the whole vertex for its colour and texture coordinates, then replaces the
            // position; local_ stays untransformed for the next frame.
            mesh->world_[i] = local[i];
            mesh->world_[i].position = toWorld.MultiplyPoint3x4(local[i].position);
        }
        SceneItem item;
        item.item.vertices = mesh->world_;
        item.item.topology = Topology::Quads;
        // The item holds a bare pointer, so texture_ has to keep the texture alive until the list
        // has been drawn.
        item.item.mainTexture = mesh->texture_.get();
        item.layer = mesh->Owner()->Layer();
        list.sceneItems.push_back(item);
    }
}

} // namespace Engine::UI
