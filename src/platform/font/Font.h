// A font: one face of a font file or of font bytes, read by FreeType (rasterising glyphs) and by
// HarfBuzz (shaping), with the glyph atlases of the sizes its texts use. The default font is
// Noto Sans CJK (Simplified Chinese face) from the Debian package fonts-noto-cjk, which has every
// character the UI text relies on (U+FFE3 for underlines, U+3000, U+00A0, U+FF0C, U+3002, U+2026).
//
//   auto font = Engine::Font::LoadDefault();
//   uint32_t glyph = font->GlyphIndex(U'\uFFE3'); // 59208
//
// Fonts are shared (std::shared_ptr) by the settings of every text that draws with them. Main
// thread only; FreeType's face is not locked.
#pragma once

#include "platform/font/GlyphAtlas.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Engine {

class Font {
public:
    // Where Debian puts Noto Sans CJK, and the face of the collection for Simplified Chinese.
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr int DefaultFaceIndex = 2;
    // Pixel sizes beyond this are drawn at this size (a guard against runaway size tags).
    static constexpr int MaximumPixelSize = 512;

    // The default font. Raises IOException "The default font is missing: <path> (Debian package
    // fonts-noto-cjk)" when the file is not there.
    static std::shared_ptr<Font> LoadDefault();
    // The face of a font file (.ttf, .otf, or a collection .ttc with faceIndex). Raises
    // IOException "Font file not found: <path>" when it cannot be opened, ArgumentException
    // (see FromBytes) when it is not a font.
    static std::shared_ptr<Font> FromFile(const std::string& path, int faceIndex = 0);
    // The face of font bytes held in memory (the font keeps them). Raises ArgumentException
    // "Font data is not a readable font: <reason>" for damaged or foreign bytes, a face index
    // the data does not have, or a font without a Unicode character map.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // "Noto Sans CJK SC".
    const std::string& FamilyName() const { return familyName_; }
    // Font units per em: glyph advances and metrics are in these units.
    int UnitsPerEm() const { return unitsPerEm_; }
    // Distance from the baseline up to the top of a line, in font units (positive).
    int Ascender() const { return ascender_; }
    // Distance from the baseline down to the bottom of a line, in font units (negative).
    int Descender() const { return descender_; }
    // Extra space between lines the font asks for, in font units.
    int LineGap() const { return lineGap_; }
    // The height of one line at a pixel size: (ascender - descender + line gap) scaled.
    float LineHeight(float pixelSize) const;
    // The glyph of a character, 0 (the missing-glyph box) when the font lacks it.
    uint32_t GlyphIndex(char32_t character) const;
    // True when the font has a glyph of its own for the character.
    bool HasCharacter(char32_t character) const { return GlyphIndex(character) != 0; }
    // The width that emboldening adds to a glyph's advance, in pixels.
    static float BoldExtraAdvance(int pixelSize) { return float(pixelSize) / 24.0f; }

    // The atlas of a text size in pixels (clamped to 1..MaximumPixelSize), created on first use;
    // it lives as long as the font. Glyphs of other sizes that such a text uses (size tags, a
    // size chosen by best fit) go into the same atlas, so a text draws from one image.
    GlyphAtlas& AtlasFor(int pixelSize);
    // Makes every key present in the atlas (see GlyphAtlas::Ensure), rasterising with this font.
    void EnsureGlyphs(GlyphAtlas& atlas, std::span<const GlyphKey> keys);
    // The coverage bitmap of a glyph; an empty bitmap for a glyph that has no outline or that
    // the font cannot load.
    GlyphBitmap Rasterize(const GlyphKey& key);

    // HarfBuzz's view of the face, scaled to font units (for the shaper).
    hb_font_t* ShapingFont() const { return hbFont_; }

private:
    Font() = default;
    static std::shared_ptr<Font> FromBlob(hb_blob_t* blob, int faceIndex, std::vector<uint8_t> bytes);

    std::vector<uint8_t> bytes_; // the font data when it came as bytes; the blob points into it
    hb_blob_t* blob_ = nullptr;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    int currentPixelSize_ = 0;

    std::string familyName_;
    int unitsPerEm_ = 1000;
    int ascender_ = 0;
    int descender_ = 0;
    int lineGap_ = 0;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

} // namespace Engine
