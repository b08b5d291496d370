// Loading a face into FreeType and HarfBuzz from one shared blob, metrics, and rasterising glyphs.
#include "platform/font/Font.h"

#include "platform/core/base/Exceptions.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace Engine {

namespace {

// FreeType's own error texts, built from its error list the way its documentation shows
#undef FTERRORS_H_
// Each entry of FreeType's list becomes a {code, text} row. The end macro adds a row with null
// text and closes the array with its own semicolon, so the declaration below has none.
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST                                                                                              \
    {                                                                                                                  \
        0, nullptr                                                                                                     \
    }                                                                                                                  \
    }                                                                                                                  \
    ;
const struct {
    int Code;
    const char* Text;
} FreeTypeErrors[] =
#include FT_ERRORS_H

    std::string FreeTypeReason(FT_Error error)
{
    // The closing row is skipped by its null text, which must not reach the std::string being
    // returned.
    for (const auto& entry : FreeTypeErrors)
        if (entry.Text && entry.Code == error) return entry.Text;
    return "FreeType error " + std::to_string(error);
}

[[noreturn]] void Unreadable(const std::string& reason)
{
    throw ArgumentException("Font data is not a readable font: " + reason);
}

} // namespace

std::shared_ptr<Font> Font::LoadDefault()
{
    // The error_code overload does not throw on a filesystem error, so a path that cannot be
    // examined ends in the same IOException as an absent file.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(DefaultFontPath, ignored))
        throw IOException(std::string("The default font is missing: ") + DefaultFontPath +
                          " (Debian package fonts-noto-cjk)");
    return FromFile(DefaultFontPath, DefaultFaceIndex);
}

std::shared_ptr<Font> Font::FromFile(const std::string& path, int faceIndex)
{
    // a mapping of the file, shared by FreeType and HarfBuzz; a 20 MB collection is not copied
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) throw IOException("Font file not found: " + path);
    // FromBlob takes over this blob reference: the Font it builds releases it, also when loading
    // fails.
    return FromBlob(blob, faceIndex, {});
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, int faceIndex)
{
    if (bytes.empty()) Unreadable("no bytes");
    // Read-only mode with no destroy callback makes the blob point straight into the vector's
    // storage. The bytes must therefore outlive the blob, which is why they move on into the font.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    return FromBlob(blob, faceIndex, std::move(bytes));
}

std::shared_ptr<Font> Font::FromBlob(hb_blob_t* blob, int faceIndex, std::vector<uint8_t> bytes)
{
    // The font owns its handles from the start, so each Unreadable below unwinds through ~Font,
    // which frees just the handles that were already set.
    std::shared_ptr<Font> font(new Font());
    font->bytes_ = std::move(bytes); // moving a vector keeps its storage, so the blob stays valid
    font->blob_ = blob;
    if (faceIndex < 0) Unreadable("face index " + std::to_string(faceIndex));

    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    if (!data || length == 0) Unreadable("no bytes");
    if (FT_Error error = FT_Init_FreeType(&font->library_)) Unreadable(FreeTypeReason(error));
    // FreeType reads from this memory for as long as the face is open and makes no copy, so the
    // blob has to stay until FT_Done_Face.
    if (FT_Error error = FT_New_Memory_Face(font->library_, reinterpret_cast<const FT_Byte*>(data), FT_Long(length),
                                            FT_Long(faceIndex), &font->face_)) {
        // Null here keeps ~Font from calling FT_Done_Face for a face that was not opened.
        font->face_ = nullptr;
        Unreadable(FreeTypeReason(error));
    }
    FT_Face face = font->face_;
    if (!FT_IS_SCALABLE(face)) Unreadable("not a scalable font");
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) Unreadable("no Unicode character map");
    if (face->units_per_EM == 0 || face->num_glyphs <= 0) Unreadable("no glyphs");

    // The same blob and index as for FreeType, so that glyph numbers found through HarfBuzz name
    // the same glyphs when Rasterize loads them.
    font->hbFace_ = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    if (hb_face_get_glyph_count(font->hbFace_) == 0) Unreadable("no glyphs HarfBuzz can read");
    font->hbFont_ = hb_font_create(font->hbFace_);
    font->unitsPerEm_ = int(hb_face_get_upem(font->hbFace_));
    // A scale equal to the units per em makes HarfBuzz report in font units, the unit in which the
    // metrics below are kept and which LineHeight divides out.
    hb_font_set_scale(font->hbFont_, font->unitsPerEm_, font->unitsPerEm_);

    hb_font_extents_t extents{};
    hb_font_get_h_extents(font->hbFont_, &extents);
    font->ascender_ = extents.ascender;
    font->descender_ = extents.descender;
    font->lineGap_ = std::max(0, int(extents.line_gap));
    if (font->ascender_ - font->descender_ <= 0) {
        // a font without usable line metrics still gets lines one em high
        font->ascender_ = font->unitsPerEm_ * 4 / 5;
        // With 1000 units per em this gives 800 and -200. Taking the descender as the remainder
        // keeps the sum at one em even when the division by 5 truncates.
        font->descender_ = font->ascender_ - font->unitsPerEm_;
    }
    font->familyName_ = face->family_name ? face->family_name : "";
    return font;
}

Font::~Font()
{
    // Order matters: the face closes before the library that made it, and the blob goes last
    // because the face reads from it. bytes_ is a member, so it is destroyed after this body and
    // outlasts the blob.
    atlases_.clear();
    if (hbFont_) hb_font_destroy(hbFont_);
    if (hbFace_) hb_face_destroy(hbFace_);
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
    if (blob_) hb_blob_destroy(blob_);
}

float Font::LineHeight(float pixelSize) const
{
    // The descender is negative, so subtracting it adds its depth. With 800, -200, a gap of 100
    // and 1000 units per em, 20 pixels give 1100 * 20 / 1000 = 22.
    return float(ascender_ - descender_ + lineGap_) * pixelSize / float(unitsPerEm_);
}

uint32_t Font::GlyphIndex(char32_t character) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hbFont_, character, &glyph) ? glyph : 0;
}

GlyphAtlas& Font::AtlasFor(int pixelSize)
{
    // Clamping comes before the lookup, so requests for 600 and 512 share one atlas. The map holds
    // pointers, so a returned reference survives later insertions.
    pixelSize = std::clamp(pixelSize, 1, MaximumPixelSize);
    auto& atlas = atlases_[pixelSize];
    if (!atlas) atlas = std::make_unique<GlyphAtlas>();
    return *atlas;
}

void Font::EnsureGlyphs(GlyphAtlas& atlas, std::span<const GlyphKey> keys)
{
    atlas.Ensure(keys, [this](const GlyphKey& key) { return Rasterize(key); });
}

GlyphBitmap Font::Rasterize(const GlyphKey& key)
{
    GlyphBitmap bitmap;
    int pixelSize = std::clamp(int(key.PixelSize), 1, MaximumPixelSize);
    // The size stays set on the face between calls, so it is changed just when it differs. The
    // field starts at 0, which the clamp cannot yield, so the first call sets it; after a failure
    // it keeps its old value and the next call tries again.
    if (pixelSize != currentPixelSize_) {
        if (FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize)) != 0) return bitmap;
        currentPixelSize_ = pixelSize;
    }
    // Embedded bitmaps are skipped so that an outline is loaded, which emboldening works on; that
    // step has to come before rendering turns the outline into pixels.
    if (FT_Load_Glyph(face_, key.Glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return bitmap;
    FT_GlyphSlot slot = face_->glyph;
    if (key.Bold) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return bitmap;
    const FT_Bitmap& source = slot->bitmap;
    // a damaged outline may claim any size; nothing real is far larger than its em
    int limit = 4 * pixelSize + 64;
    // At 20 pixels the limit is 4 * 20 + 64 = 144 on each side. A glyph without ink, such as a
    // space, also leaves here with an empty bitmap, which the atlas accepts as a glyph that takes
    // no room.
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY || source.width == 0 || source.rows == 0 || int(source.width) > limit ||
        int(source.rows) > limit)
        return bitmap;
    bitmap.Width = int(source.width);
    bitmap.Height = int(source.rows);
    bitmap.Left = slot->bitmap_left;
    bitmap.Top = slot->bitmap_top;
    bitmap.Coverage.resize(size_t(bitmap.Width) * size_t(bitmap.Height));
    for (int row = 0; row < bitmap.Height; ++row) {
        // Rows are copied one by one because the pitch may be wider than the row. A negative pitch
        // means the bottom row is stored first: with height 10 and pitch -16, row 0 is read from
        // offset 144 and row 9 from offset 0.
        const unsigned char* from = source.pitch >= 0
                                        ? source.buffer + ptrdiff_t(row) * source.pitch
                                        : source.buffer + ptrdiff_t(bitmap.Height - 1 - row) * -source.pitch;
        std::memcpy(&bitmap.Coverage[size_t(row) * size_t(bitmap.Width)], from, size_t(bitmap.Width));
    }
    return bitmap;
}

} // namespace Engine
