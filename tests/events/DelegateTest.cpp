// Callback identity: equal exactly for the same target object and the same method.
#include "events/Delegate.h"

#include <gtest/gtest.h>

namespace {

// The factors make the called method readable from hits: 1 for Add, 10 for the base Virt and 100
// for the override.
struct Counter {
    int hits = 0;
    void Add(int n) { hits += n; }
    void Sub(int n) { hits -= n; }
    virtual void Virt(int n) { hits += 10 * n; }
    virtual ~Counter() = default;
};
struct Derived : Counter {
    void Virt(int n) override { hits += 100 * n; }
};
void Free(int) {}
void OtherFree(int) {}

using D = Events::Delegate<void(int)>;

} // namespace

TEST(Delegate, EqualExactlyForSameTargetAndSameMethod)
{
    Counter a, b;
    Derived d;
    EXPECT_EQ(D(&a, &Counter::Add), D(&a, &Counter::Add));
    EXPECT_NE(D(&a, &Counter::Add), D(&b, &Counter::Add));
    EXPECT_NE(D(&a, &Counter::Add), D(&a, &Counter::Sub));
    // Two different member pointers, but on a Derived object both end in the same override, so the
    // delegates compare equal.
    EXPECT_EQ(D(&d, &Counter::Virt), D(&d, &Derived::Virt));
    EXPECT_EQ(D(&Free), D(&Free));
    EXPECT_NE(D(&Free), D(&OtherFree));
    EXPECT_NE(D(&Free), D(&a, &Counter::Add));
    EXPECT_EQ(D(), D(nullptr));
    EXPECT_NE(D(), D(&Free));

    auto lambda = D::FromCallable([](int) {});
    auto copy = lambda;
    EXPECT_EQ(lambda, copy);
    // Each FromCallable makes a new identity, even for lambdas with the same text; copies keep
    // theirs.
    EXPECT_NE(lambda, D::FromCallable([](int) {}));
}

TEST(Delegate, CallsTheBoundMethodVirtually)
{
    Derived d;
    D(&d, &Counter::Virt)(2);
    // 100 * 2 shows that the override ran although the delegate was bound through Counter::Virt.
    EXPECT_EQ(d.hits, 200);
    D(&d, &Counter::Add)(1);
    EXPECT_EQ(d.hits, 201);
    EXPECT_FALSE(static_cast<bool>(D()));
}
