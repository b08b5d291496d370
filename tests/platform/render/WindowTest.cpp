// The same frame in an SDL2 window under a virtual display (xvfb-run) and offscreen: what the
// display shows, read with xwd, matches the offscreen picture and the committed reference.
#include "RenderFixture.h"
#include "support/ReferencePicture.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace RenderTest;

namespace {

uint32_t BigEndian32(const std::string& bytes, std::size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// What the display shows in a rectangle, read with xwd (a 24-bit TrueColor screen).
bool CaptureScreen(int left, int top, int width, int height, RgbaImage& out, std::string& error)
{
    FILE* pipe = popen("xwd -root -silent", "r");
    if (!pipe) {
        error = "xwd would not start";
        return false;
    }
    std::string bytes;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) bytes.append(chunk, n);
    pclose(pipe);
    if (bytes.size() < 100) {
        error = "xwd gave " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    const uint32_t headerSize = BigEndian32(bytes, 0), screenWidth = BigEndian32(bytes, 16),
                   screenHeight = BigEndian32(bytes, 20), byteOrder = BigEndian32(bytes, 28),
                   bitsPerPixel = BigEndian32(bytes, 44), bytesPerLine = BigEndian32(bytes, 48),
                   colours = BigEndian32(bytes, 76);
    // Xvfb's 24-bit screens come as 3 or 4 bytes a pixel, in lines of bytesPerLine either way
    const uint32_t bytesPerPixel = bitsPerPixel / 8;
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || byteOrder != 0) {
        error = "xwd gave " + std::to_string(bitsPerPixel) + " bits a pixel in byte order " + std::to_string(byteOrder);
        return false;
    }
    const std::size_t pixelsAt = headerSize + colours * 12;
    if (left + width > int(screenWidth) || top + height > int(screenHeight) ||
        bytes.size() < pixelsAt + std::size_t(bytesPerLine) * screenHeight) {
        error = "the window is not inside the captured screen";
        return false;
    }
    out = RgbaImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = pixelsAt + std::size_t(top + y) * bytesPerLine +
                                   std::size_t(left + x) * bytesPerPixel;
            // least significant byte first: blue, green, red, unused
            out.Set(x, y, {uint8_t(bytes[at + 2]), uint8_t(bytes[at + 1]), uint8_t(bytes[at]), 255});
        }
    return true;
}

} // namespace

TEST(Window, TheWindowShowsTheSameFrameAsTheOffscreenRenderer)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display: the window test runs under xvfb-run (apt-get install xvfb)";

    TexturedQuadsScene scene;
    const RenderPass pass = scene.Pass();

    auto offscreen = GlesRenderer::CreateOffscreen(FrameWidth, FrameHeight);
    offscreen->BeginFrame();
    offscreen->Draw(pass);
    offscreen->EndFrame();
    const RgbaImage expected = offscreen->ReadFrame();

    auto window = GlesRenderer::CreateWindow("stagehand render test", FrameWidth, FrameHeight);
    ASSERT_NE(window->Window(), nullptr);
    RgbaImage shown;
    std::string error;
    // a window manager-less server maps the window at once; give it a few frames all the same
    for (int attempt = 0; attempt < 5; ++attempt) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {}
        window->BeginFrame();
        window->Draw(pass);
        window->EndFrame();
        EXPECT_TRUE(TestSupport::ComparePictures(window->ReadFrame(), expected, 0).pixelsOff == 0)
            << "the window's frame before it is shown";
        window->Present();
        SDL_Delay(50);
        int left = 0, top = 0;
        SDL_GetWindowPosition(window->Window(), &left, &top);
        ASSERT_TRUE(CaptureScreen(left, top, FrameWidth, FrameHeight, shown, error)) << error;
        if (TestSupport::ComparePictures(shown, expected, 3).pixelsOff == 0) break;
    }
    TestSupport::PictureDifference difference = TestSupport::ComparePictures(shown, expected, 3);
    EXPECT_TRUE(difference.sameSize);
    EXPECT_LE(difference.pixelsOff, 16) << "largest step " << difference.largestStep;
    EXPECT_TRUE(TestSupport::MatchesReference(shown, ReferencePath("textured_quads.png")));
}
