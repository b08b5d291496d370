// The window source on SDL's dummy video driver: synthetic SDL events become frames in screen
// pixels with y up, scaled from the window's size to the screen's.
#include "platform/input/SdlWindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Feeds hand-built events into SDL's own queue and checks the frames that SdlWindowInput reads
// back from it. The fixture starts SDL before each test and quits it afterwards, so one test's
// events don't reach the next. An event has to be pushed before the ReadFrame call that should see
// it, and button state carries over between those calls.
class SdlWindowInputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // SDL copies the event into its queue, so the local may go out of scope. A result of 1 means
    // queued; 0 means an event filter dropped it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void MouseButton(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
};

const PointerSample* Mouse(const InputFrame& frame)
{
    for (const PointerSample& s : frame.pointers)
        if (s.pointerId == MousePointerId) return &s;
    return nullptr;
}

} // namespace

TEST_F(SdlWindowInputTest, MouseInWindowPixelsBecomesScreenPixelsWithYUp)
{
    // a 540x960 window showing a 1080x1920 screen
    SdlWindowInput input({540, 960}, {1080, 1920});
    MouseButton(SDL_MOUSEBUTTONDOWN, 50, 100);
    InputFrame down = input.ReadFrame();
    ASSERT_NE(Mouse(down), nullptr);
    EXPECT_TRUE(Mouse(down)->pressedThisFrame);
    // Both axes scale by 2: x is 50 * 2 = 100, and y is 200 from the top, so 1720 from the bottom.
    EXPECT_EQ(Mouse(down)->position, Vector2(100, 1920 - 200));

    SDL_Event motion{};
    // The event carries no button state of its own here; isDown must be remembered from the
    // earlier press.
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 60;
    motion.motion.y = 100;
    Push(motion);
    InputFrame moved = input.ReadFrame();
    EXPECT_TRUE(Mouse(moved)->isDown);
    EXPECT_EQ(Mouse(moved)->position, Vector2(120, 1720));

    MouseButton(SDL_MOUSEBUTTONUP, 60, 100);
    InputFrame up = input.ReadFrame();
    EXPECT_TRUE(Mouse(up)->releasedThisFrame);
    EXPECT_FALSE(Mouse(up)->isDown);
}

TEST_F(SdlWindowInputTest, WheelKeysTouchesAndClose)
{
    SdlWindowInput input({1080, 1920}, {1080, 1920});
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_UP;
    Push(key);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.5 * 1080 = 540, and 0.25 * 1920 =
    // 480 from the top, which is 1440 with y up.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    InputFrame frame = input.ReadFrame();
    EXPECT_EQ(frame.scrollDelta, Vector2(0, 1)) << "wheel away from the user scrolls up";
    EXPECT_EQ(frame.move, MoveDirection::Up);
    const PointerSample* touch = nullptr;
    for (const PointerSample& s : frame.pointers)
        if (s.isTouch) touch = &s;
    ASSERT_NE(touch, nullptr);
    // SDL's finger id 77 becomes pointer id 0, the first touch.
    EXPECT_EQ(touch->pointerId, 0);
    EXPECT_TRUE(touch->pressedThisFrame);
    EXPECT_EQ(touch->position, Vector2(540, 1440));

    EXPECT_FALSE(input.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // The frame is thrown away; reading it is what takes the quit event from the queue and raises
    // the flag.
    input.ReadFrame();
    EXPECT_TRUE(input.QuitRequested());
}
