// Image files: PNG and JPEG decoding into pictures and textures, PNG encoding, and the clear
// errors for damaged, truncated and oversized files, refused before their pixels are allocated.
#include "platform/core/base/Exceptions.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/JpegCodec.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Texture.h"
#include "support/ImageBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Sends encoded pictures through the decoders and compares either the pixels or the text of the
// error. Pattern supplies the source: its colours rise differently along x and y, so a flip or
// swapped axes changes the result, and its two alpha values show whether that channel survives.
// Good files come straight from the encoders, and bad ones are made from them by altering bytes,
// cutting them short or claiming another size in the header. DecodeError turns success and refusal
// alike into a string, so that one table can cover many kinds of file.
RgbaImage Pattern(int width, int height)
{
    RgbaImage image(width, height);
    // The ramps fit a byte up to 32 x 32, the largest size used here: 31 * 8 = 248 and (31 + 31) *
    // 4 = 248. Larger pictures would wrap around.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Set(x, y,
                      {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), static_cast<uint8_t>((x + y) * 4),
                       static_cast<uint8_t>(x < width / 2 ? 255 : 100)});
    return image;
}

// A well-formed PNG whose header claims the size.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height)
{
    return TestSupport::PngClaiming(Pattern(4, 4), width, height);
}

// A JPEG whose frame header claims the size.
std::vector<uint8_t> JpegClaiming(uint16_t width, uint16_t height)
{
    std::vector<uint8_t> bytes = TestSupport::EncodeJpeg(Pattern(16, 16), 95);
    // FF C0 marks a baseline frame header. Two length bytes and one precision byte follow, then
    // height before width, high byte first: 60000 is 0xEA60, written as EA 60. The bound on i
    // keeps the last write, at i + 8, inside the data.
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = static_cast<uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return bytes;
}

// Only ArgumentException becomes text. An exception of another type passes through and fails the
// test that called.
std::string DecodeError(const std::vector<uint8_t>& bytes, const ImageLimits& limits = ImageLimits::Default())
{
    try {
        ImageDecoder::Decode(bytes, limits);
    } catch (const ArgumentException& error) {
        return error.what();
    }
    return "(decoded)";
}

} // namespace

TEST(ImageFiles, APngRoundTripsExactlyAndBecomesATextureTheRightWayUp)
{
    const RgbaImage picture = Pattern(24, 10);
    std::vector<uint8_t> file = Png::Encode(picture);
    ASSERT_TRUE(Png::HasSignature(file));
    RgbaImage decoded = ImageDecoder::Decode(file);
    EXPECT_EQ(decoded.width, 24);
    EXPECT_EQ(decoded.height, 10);
    EXPECT_EQ(decoded.pixels, picture.pixels);

    auto texture = ImageDecoder::DecodeTexture(file, "downloaded");
    EXPECT_EQ(texture->Name(), "downloaded");
    EXPECT_EQ(texture->Revision(), 2u) << "applied, ready for upload";
    // the picture's top row is the texture's top row (texel row 9)
    EXPECT_EQ(texture->ReadTexel(3, 9), picture.At(3, 0));
    // The picture counts its rows from the top and the texture from the bottom, so picture row y
    // is texel row 9 - y. Checking both ends catches a missing flip, and ImageFromTexture has to
    // turn the rows back.
    EXPECT_EQ(texture->ReadTexel(3, 0), picture.At(3, 9));
    EXPECT_EQ(ImageFromTexture(*texture).pixels, picture.pixels);
}

TEST(ImageFiles, AJpegDecodesCloseToItsSource)
{
    RgbaImage source = Pattern(32, 16);
    // JPEG carries no alpha and the decoder fills in 255. Without this step the right half of the
    // pattern, with alpha 100, would count as an error of 155.
    for (std::size_t i = 3; i < source.pixels.size(); i += 4) source.pixels[i] = 255;
    RgbaImage decoded = ImageDecoder::Decode(TestSupport::EncodeJpeg(source, 95));
    ASSERT_EQ(decoded.width, 32);
    ASSERT_EQ(decoded.height, 16);
    // Keeps the largest difference of any channel instead of an average, so a single badly wrong
    // pixel is enough to fail.
    int worst = 0;
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(source.pixels[i]) - int(decoded.pixels[i])));
    EXPECT_LE(worst, 16) << "JPEG at quality 95";
    EXPECT_EQ(decoded.At(31, 15).a, 255);
}

TEST(ImageFiles, DamagedTruncatedAndOversizedFilesEndInClearErrors)
{
    std::vector<uint8_t> png = Png::Encode(Pattern(32, 32));
    std::vector<uint8_t> jpeg = TestSupport::EncodeJpeg(Pattern(32, 32), 95);

    std::vector<uint8_t> damagedPng = png;
    damagedPng[damagedPng.size() - 20] ^= 0x5A; // inside the image data: its checksum no longer matches
    std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    std::vector<uint8_t> truncatedJpeg(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    std::vector<uint8_t> damagedJpeg = jpeg;
    // After the marker FF C4 come two length bytes, then at offset 4 the table's id and sixteen
    // counts of codes per length. Filling offsets 4 to 20 with 0xFF makes these claim 16 * 255 =
    // 4080 codes, far more than the 256 a table can hold.
    for (std::size_t i = 0; i + 1 < damagedJpeg.size(); ++i)
        if (damagedJpeg[i] == 0xFF && damagedJpeg[i + 1] == 0xC4) { // the first Huffman table
            std::fill(damagedJpeg.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                      damagedJpeg.begin() + static_cast<std::ptrdiff_t>(i) + 21, 0xFF);
            break;
        }

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string errorStart;
    };
    // Each row gives the start its error must have, which tells damage, refusal for size and an
    // unknown format apart. The cap of 134217728 bytes is half of what 8192 x 8192 pixels take at
    // 4 bytes each, so a picture can meet both side limits and still be too large.
    const std::vector<Case> cases = {
        {"damaged PNG", damagedPng, "damaged PNG image: "},
        {"truncated PNG", truncatedPng, "damaged PNG image: "},
        {"PNG claiming 100 000 x 100 000", PngClaiming(100000, 100000),
         "PNG image of 100000x100000 pixels is refused: the limit is 8192x8192 pixels and 134217728 bytes"},
        {"damaged JPEG", damagedJpeg, "damaged JPEG image: "},
        {"truncated JPEG", truncatedJpeg, "damaged JPEG image: Premature end of JPEG file"},
        {"JPEG claiming 60 000 x 60 000", JpegClaiming(60000, 60000),
         "JPEG image of 60000x60000 pixels is refused: the limit is 8192x8192 pixels and 134217728 bytes"},
        {"PNG signature alone", std::vector<uint8_t>(png.begin(), png.begin() + 8), "damaged PNG image: "},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG image"},
        {"nothing", {}, "not a PNG or JPEG image"},
    };
    for (const Case& c : cases) {
        std::string error = DecodeError(c.bytes);
        EXPECT_EQ(error.substr(0, c.errorStart.size()), c.errorStart) << c.what << ": " << error;
        EXPECT_GT(error.size(), c.errorStart.size() - 1) << c.what;
    }
}

TEST(ImageFiles, TheByteCapRefusesPicturesWithinTheSideLimits)
{
    ImageLimits limits;
    // The picture needs 1024 bytes and the cap is 1023. The side limits keep their defaults, so
    // the refusal can only come from the bytes.
    limits.maxBytes = 16 * 16 * 4 - 1; // one byte short of a 16 x 16 picture
    EXPECT_EQ(DecodeError(Png::Encode(Pattern(16, 16)), limits).substr(0, 34), "PNG image of 16x16 pixels is refus");
    EXPECT_EQ(DecodeError(TestSupport::EncodeJpeg(Pattern(16, 16), 95), limits).substr(0, 35),
              "JPEG image of 16x16 pixels is refus");
    // The cap is inclusive: exactly 1024 bytes still decodes. Lowering maxWidth to 15 then refuses
    // the same picture although its bytes fit, so each limit holds on its own.
    limits.maxBytes = 16 * 16 * 4;
    EXPECT_EQ(DecodeError(Png::Encode(Pattern(16, 16)), limits), "(decoded)");
    limits.maxWidth = 15;
    EXPECT_NE(DecodeError(Png::Encode(Pattern(16, 16)), limits), "(decoded)");
}

TEST(ImageFiles, PngFilesAreWrittenWholeAndReadBack)
{
    const std::string path = ::testing::TempDir() + "stagehand-render-capture.png";
    RgbaImage picture = Pattern(7, 5);
    Png::WriteFile(picture, path);
    EXPECT_EQ(Png::ReadFile(path).pixels, picture.pixels);
    std::remove(path.c_str());
    // A folder that does not exist is an I/O error for writing and reading alike, whereas an empty
    // picture is a wrong argument and is refused with the other exception type.
    EXPECT_THROW(Png::WriteFile(picture, "/nonexistent-folder/x.png"), IOException);
    EXPECT_THROW(Png::ReadFile("/nonexistent-folder/x.png"), IOException);
    EXPECT_THROW(Png::Encode(RgbaImage()), ArgumentException);
}
