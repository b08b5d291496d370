// Callback identity: equal exactly for the same target and the same method (or key).
#include "timing/KTW_FrameTimeItem.h"

#include <gtest/gtest.h>

namespace {

using OnTick0 = KTW_FrameTimeItem::OnTick0;

struct Target {
    // a adds 1 and b adds 10, so one total shows which methods ran and how often: one call of each
    // gives 11.
    int calls = 0;
    void a() { ++calls; }
    void b() { calls += 10; }
    void c() const {}
};
// Adds nothing of its own; it lets a method of Target be bound through a Derived pointer and
// compared with the same object already cast to Target*.
struct Derived : Target {};

int freeCalls = 0;
void freeA() { ++freeCalls; }
void freeB() {}

TEST(TimerCallbackTest, EqualExactlyForTheSameTargetAndMethod)
{
    Target x, y;
    Derived d;
    const Target& cx = x;
    // Only the address of key serves as the callback's target; its value is never read.
    int key = 0;
    auto keyed = OnTick0::Keyed(&key, "blink", [] {});
    // Equality of wrapped callables follows the wrapping, not the code inside: a copy of this one
    // compares equal, while a second FromCallable on an equally empty lambda does not.
    auto wrapped = OnTick0::FromCallable([] {});
    struct Case {
        const char* what;
        OnTick0 left, right;
        bool equal;
    } cases[] = {
        {"same object, same method", {&x, &Target::a}, {&x, &Target::a}, true},
        {"same object, other method", {&x, &Target::a}, {&x, &Target::b}, false},
        {"other object, same method", {&x, &Target::a}, {&y, &Target::a}, false},
        {"const method", {&cx, &Target::c}, {&cx, &Target::c}, true},
        {"base method through a derived object", {&d, &Target::a}, {static_cast<Target*>(&d), &Target::a}, true},
        {"same free function", freeA, freeA, true},
        {"other free function", freeA, freeB, false},
        {"same key, other lambda", keyed, OnTick0::Keyed(&key, "blink", [] { ++freeCalls; }), true},
        {"other key", keyed, OnTick0::Keyed(&key, "fade", [] {}), false},
        {"other key target", keyed, OnTick0::Keyed(&x, "blink", [] {}), false},
        {"copy of a wrapped callable", wrapped, wrapped, true},
        {"another wrapped callable", wrapped, OnTick0::FromCallable([] {}), false},
        {"empty and empty", {}, nullptr, true},
        {"empty and bound", {}, {&x, &Target::a}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
        // Hashes are compared for equal pairs only, because unequal callbacks are allowed to
        // collide.
        if (c.equal) {
            EXPECT_EQ(OnTick0::Hash()(c.left), OnTick0::Hash()(c.right)) << c.what;
        }
    }
}

TEST(TimerCallbackTest, CallsWhatIsBound)
{
    Target x;
    OnTick0{&x, &Target::a}();
    OnTick0{&x, &Target::b}();
    EXPECT_EQ(x.calls, 11);
    // freeCalls is shared by the whole file, so it is reset to keep the count of 1 independent of
    // what ran before.
    freeCalls = 0;
    OnTick0 f = freeA;
    f();
    EXPECT_EQ(freeCalls, 1);
    int seen = 0;
    // The subtraction shows the argument order: 10 - 3 gives 7, swapped arguments would give -7.
    KTW_FrameTimeItem::OnTick2 two = KTW_FrameTimeItem::OnTick2::FromCallable(
        [&](int old, int now) { seen = now - old; });
    two(3, 10);
    EXPECT_EQ(seen, 7);
    EXPECT_FALSE(OnTick0{});
}

} // namespace
