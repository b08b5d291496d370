// The SDL2 window's input source driving a real scene: under a virtual display (xvfb-run), the
// X server's test extension (xdotool) moves and clicks the real pointer over the renderer's
// window, and a button there clicks, a list there follows a drag, and the wheel turned towards
// the user moves the list's content up. Skipped without a display or without xdotool.
#include "ControlsFixture.h"

#include "platform/input/SdlWindowInput.h"
#include "platform/render/GlesRenderer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/graphics/UIFrameRenderer.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace ControlsTest;
using Engine::UI::Button;
using Engine::UI::MovementType;
using Engine::UI::ScrollView;

namespace {

// Keeps the GL driver that the window loaded (Mesa's *_dri.so) in memory until the process ends.
// The driver holds caches that grow over a few hundred frames in its own globals; when it is
// unloaded at exit, before the leak check, they look lost to the sanitizer, though they are the
// driver's and were reachable until then.
void KeepGlDriverLoaded()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const char* name = info->dlpi_name;
            const std::size_t length = name ? std::strlen(name) : 0;
            if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0)
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

class WindowInputTest : public ControlsLoopTest {
protected:
    std::unique_ptr<Engine::UI::UIFrameRenderer> window;
    int left = 0, top = 0;

    // Runs frames, letting the X server deliver between them, until the condition holds; false
    // when it has not after a few seconds.
    bool RunUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 300; ++frame) {
            Frame();
            if (done()) return true;
            SDL_Delay(10);
        }
        return false;
    }
    // Runs xdotool with the arguments; false when it failed.
    static bool Xdo(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }
    // Moves the real pointer to a screen point (pixels from the bottom-left, y up) of the window,
    // and runs frames until the event system has it there.
    bool PointTo(Vector2 screen)
    {
        const int x = left + static_cast<int>(screen.x), y = top + ScreenHeight - static_cast<int>(screen.y);
        if (!Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y))) return false;
        return RunUntil([&] {
            const PointerEvent* mouse = events->Pointer(Engine::MousePointerId);
            return mouse && (mouse->position - screen).SqrMagnitude() < 1.0f;
        });
    }
};

TEST_F(WindowInputTest, TheRealPointerClicksAButtonDragsAListAndTurnsTheWheel)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display: the window test runs under xvfb-run (apt-get install xvfb)";
    if (std::system("command -v xdotool > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool (apt-get install xdotool)";

    // a button at the top, a 320 x 500 list below it: 1500 units of content hung from its top
    auto* button = MakeControl<Button>("button", Rect(20, 560, 150, 60));
    int clicks = 0;
    button->Clicked().AddListener(Engine::Callback<void()>::FromCallable([&] { ++clicks; }));
    UIRectangle* viewport = Place("list", Rect(20, 20, 320, 500));
    UIRectangle* content = MakeRect("content", viewport);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1500});
    auto* view = viewport->Owner()->AttachComponent<ScrollView>();
    view->SetContent(content);
    view->SetHorizontal(false);
    view->SetMovement(MovementType::Clamped);
    view->SetScrollSensitivity(30);

    window = Engine::UI::UIFrameRenderer::CreateWindow("stagehand input test", ScreenWidth, ScreenHeight);
    SDL_Window* sdlWindow = window->Renderer().Window();
    ASSERT_NE(sdlWindow, nullptr);
    KeepGlDriverLoaded();
    events->SetInputSource(std::make_shared<Engine::SdlWindowInput>(Vector2(ScreenWidth, ScreenHeight),
                                                                    Vector2(ScreenWidth, ScreenHeight)));
    for (int i = 0; i < 5; ++i) {
        Frame();
        SDL_Delay(20);
    }
    SDL_GetWindowPosition(sdlWindow, &left, &top);

    // the button: over it, then a click
    ASSERT_TRUE(PointTo({95, 590}));
    ASSERT_TRUE(Xdo("click 1"));
    EXPECT_TRUE(RunUntil([&] { return clicks == 1; })) << "clicks: " << clicks;
    EXPECT_EQ(Selected(), button->Owner());

    // the list: held and moved up 200 px in steps of 5; the drag begins 10 px from the press
    ASSERT_TRUE(PointTo({180, 200}));
    ASSERT_TRUE(Xdo("mousedown 1"));
    ASSERT_TRUE(RunUntil([&] {
        return events->Pointer(Engine::MousePointerId)->pointerPress.Get() != nullptr ||
               events->Pointer(Engine::MousePointerId)->pointerDrag.Get() != nullptr;
    }));
    for (int y = 205; y <= 400; y += 5) ASSERT_TRUE(PointTo({180, static_cast<float>(y)}));
    EXPECT_TRUE(view->IsDragging());
    EXPECT_NEAR(content->AnchoredPosition().y, 190, 0.5f) << "the content followed the pointer from the drag's start";
    ASSERT_TRUE(Xdo("mouseup 1"));
    ASSERT_TRUE(RunUntil([&] { return !view->IsDragging() && view->Velocity() == Vector2::zero(); }));
    EXPECT_EQ(clicks, 1) << "the drag clicked nothing";

    // the wheel: X button 5 is the wheel turned towards the user, 4 away from the user
    const float rest = content->AnchoredPosition().y;
    ASSERT_TRUE(Xdo("click 5"));
    EXPECT_TRUE(RunUntil([&] { return content->AnchoredPosition().y != rest; }));
    EXPECT_NEAR(content->AnchoredPosition().y, rest + 30, 0.5f) << "towards the user: the content moves up";
    ASSERT_TRUE(Xdo("click 4"));
    EXPECT_TRUE(RunUntil([&] { return content->AnchoredPosition().y != rest + 30; }));
    EXPECT_NEAR(content->AnchoredPosition().y, rest, 0.5f) << "away from the user: back down";
}
