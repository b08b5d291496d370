// Fonts: the default font and the characters the UI text relies on, fonts from bytes, and clear
// errors (never a crash) for missing files and damaged bytes.
#include "platform/font/Font.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/base/Exceptions.h"
#include "platform/font/TextGenerator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

using namespace Engine;

namespace {

// Reads a whole file into memory. It is opened at its end so that the position there gives the
// size, then rewound before reading.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

} // namespace

TEST(FontTest, DefaultFontHasTheCharactersTheUiTextUses)
{
    auto font = Font::LoadDefault();
    EXPECT_EQ(font->FamilyName(), "Noto Sans CJK SC");
    // Glyph indices belong to a particular font file, so this number has to be looked at again
    // when the default font is replaced.
    EXPECT_EQ(font->GlyphIndex(U'\uFFE3'), 59208u) << "the underline glyph";
    for (char32_t c : {U'\u3000', U'\u00A0', U'\uFF0C', U'\u3002', U'\u2026', U'超', U'a'})
        EXPECT_TRUE(font->HasCharacter(c)) << int(c);
    EXPECT_FALSE(font->HasCharacter(U'\U0001F600')) << "no emoji in this face: the missing-glyph box stands in";
    EXPECT_GT(font->LineHeight(30), 30.0f);
}

TEST(FontTest, FontFromBytesLaysOutLikeTheFile)
{
    auto fromFile = Font::FromFile(Font::DefaultFontPath, Font::DefaultFaceIndex);
    // Both fonts take the same face index, because the file is a collection and another face could
    // have different glyphs.
    auto fromBytes = Font::FromBytes(ReadFile(Font::DefaultFontPath), Font::DefaultFaceIndex);
    EXPECT_EQ(fromBytes->FamilyName(), fromFile->FamilyName());

    std::u16string text = u"字体 Font";
    TextGeneratorSettings settings;
    settings.Extents = {300, 100};
    settings.FontSize = 24;
    // Two generators are needed since each holds the result of its own last Populate, and the two
    // layouts are compared side by side.
    TextGenerator a, b;
    settings.Font = fromFile;
    ASSERT_TRUE(a.Populate(text, settings));
    settings.Font = fromBytes;
    ASSERT_TRUE(b.Populate(text, settings));
    // Seven code units give six quads: the space has none.
    ASSERT_EQ(a.Quads().size(), 6u);
    ASSERT_EQ(b.Quads().size(), a.Quads().size());
    // Corners are compared exactly, without a tolerance, because the same font data and settings
    // must give the same layout.
    for (size_t q = 0; q < a.Quads().size(); ++q)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(a.Quads()[q].Position[k], b.Quads()[q].Position[k]) << q;
}

TEST(FontTest, MissingFilesAndDamagedBytesGiveClearErrors)
{
    // Only IOException is caught; an exception of another type leaves the test body and fails the
    // test.
    try {
        Font::FromFile("/nonexistent/font.ttf");
        FAIL() << "a missing file loaded";
    } catch (const IOException& e) {
        EXPECT_STREQ(e.what(), "Font file not found: /nonexistent/font.ttf");
    }

    std::vector<uint8_t> real = ReadFile(Font::DefaultFontPath);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(17);
    std::vector<uint8_t> noise(4096);
    for (uint8_t& b : noise) b = uint8_t(random());
    // The beginning of a real collection is kept and the rest cut off, so what is left still
    // starts like a font.
    std::vector<uint8_t> truncated(real.begin(), real.begin() + 2048);
    std::vector<uint8_t> headerOnly = {'O', 'T', 'T', 'O', 0, 9, 0, 0x80, 0, 3, 0, 1, 0, 0x10};
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int face;
        std::string reason; // "" when any reason will do
    } cases[] = {
        {"no bytes", {}, 0, "no bytes"},
        {"noise", noise, 0, "unknown file format"},
        {"a truncated collection", truncated, 2, ""},
        {"an OpenType header and nothing else", headerOnly, 0, ""},
        {"a PNG header", png, 0, ""},
        {"a face the collection does not have", real, 99, ""},
        {"a negative face", real, -1, ""},
    };
    const std::string prefix = "Font data is not a readable font: ";
    // Each row must throw ArgumentException. The message always has to start with the prefix; the
    // rest is compared only where the row names a reason.
    for (Case& c : cases) {
        try {
            Font::FromBytes(c.bytes, c.face);
            // ADD_FAILURE records the failure and lets the remaining rows run, where FAIL would
            // leave the test.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const ArgumentException& e) {
            std::string message = e.what();
            // rfind with position 0 can match only at the very start, so this is a test for
            // "starts with".
            EXPECT_EQ(message.rfind(prefix, 0), 0u) << c.name << ": " << message;
            if (!c.reason.empty()) {
                EXPECT_EQ(message, prefix + c.reason) << c.name;
            }
        }
    }
}

TEST(FontTest, AFontWithDamagedTablesStillLaysOutWithoutCrashing)
{
    // the header and tables survive, the glyph outlines in the middle of the file are scrambled
    std::vector<uint8_t> bytes = ReadFile(Font::DefaultFontPath);
    std::mt19937 random(3);
    // Every 13th byte from one tenth to six tenths of the file is overwritten; what lies before
    // and after stays as it was, so the font must still open.
    for (size_t at = bytes.size() / 10; at < bytes.size() * 6 / 10; at += 13) bytes[at] = uint8_t(random());
    std::shared_ptr<Font> font = Font::FromBytes(bytes, Font::DefaultFaceIndex);
    TextGeneratorSettings settings;
    settings.Font = font;
    settings.Extents = {200, 200};
    TextGenerator generator;
    EXPECT_TRUE(generator.Populate(u"超链接 text ￣", settings));
    // Three ideographs, four letters and the underline character make eight; the two spaces add
    // none.
    EXPECT_EQ(generator.Quads().size(), 8u) << "the quad policy holds whatever the glyphs look like";
}
