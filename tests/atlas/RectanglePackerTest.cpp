// The fixed-cell packer: the grid a texture gives, the order cells are handed out in, one cell per
// name, and freed cells coming back first.
#include "atlas/RectanglePacker.h"

#include "platform/core/base/Exceptions.h"

#include <gtest/gtest.h>

using DynamicAtlas::IntegerRectangle;
using DynamicAtlas::RectanglePacker;
using Cell = std::shared_ptr<IntegerRectangle>;

// Checks the packer by its counts and cell origins alone, without textures. A cell takes its size
// plus the padding on each axis, the last one included: 1024 with 128 + 2 holds 7 per axis, as 8 *
// 130 = 1040 is too much, which makes 49. For the same reason a 128 texture with padding 1 holds
// none. Cells are shared objects, so the tests can follow one cell through being handed out, freed
// and handed out again.
TEST(RectanglePackerTest, TheTextureGivesAGridOfCells)
{
    struct Case {
        int width, height, cell, padding, cells;
    } cases[] = {
        {1024, 1024, 128, 0, 64}, {1024, 1024, 128, 2, 49}, {1000, 300, 100, 0, 30},
        {100, 1024, 128, 0, 0},   {128, 128, 128, 1, 0},    {-5, 100, 10, 0, 0},
    };
    for (const Case& c : cases) {
        RectanglePacker packer(c.width, c.height, c.cell, c.cell, c.padding);
        EXPECT_EQ(packer.GetFreeCount(), c.cells)
            << c.width << "x" << c.height << " / " << c.cell << " + " << c.padding;
        EXPECT_EQ(packer.GetRectangleCount(), 0);
    }
    EXPECT_THROW(RectanglePacker(64, 64, 0, 8, 0), Engine::ArgumentOutOfRangeException);
    // The height of 2 and the padding of -2 would leave a step of 0 between rows.
    EXPECT_THROW(RectanglePacker(64, 64, 8, 2, -2), Engine::ArgumentOutOfRangeException);
}

TEST(RectanglePackerTest, CellsComeFromTheFarCornerAndANameKeepsItsCell)
{
    // The grid is 7 x 7 with a step of 130, so the far corner is column 6, row 6, at 780,780.
    RectanglePacker packer(1024, 1024, 128, 128, 2);
    Cell first, second, again;
    ASSERT_TRUE(packer.TryAddRectangle("a", first));
    EXPECT_EQ(first->x, 6 * 130);
    EXPECT_EQ(first->y, 6 * 130);
    EXPECT_EQ(first->width, 128);
    EXPECT_EQ(first->height, 128);
    EXPECT_EQ(first->name, "a");
    ASSERT_TRUE(packer.TryAddRectangle("b", second));
    EXPECT_EQ(second->x, 5 * 130) << "then along the same row towards column 0";
    EXPECT_EQ(second->y, 6 * 130);

    ASSERT_TRUE(packer.TryAddRectangle("a", again));
    EXPECT_EQ(again, first) << "the same name gets the same cell";
    EXPECT_EQ(packer.GetRectangleCount(), 2);
    // Asking for "a" again used no further cell: 49 - 2 = 47.
    EXPECT_EQ(packer.GetFreeCount(), 47);
    EXPECT_TRUE(packer.HasRectangle("b"));
    EXPECT_FALSE(packer.HasRectangle("B")) << "names compare exactly";
}

TEST(RectanglePackerTest, AFreedCellIsTheNextOneHandedOut)
{
    RectanglePacker packer(256, 256, 128, 128, 0);
    Cell cells[4], extra;
    const char* names[] = {"a", "b", "c", "d"};
    // The grid is 2 x 2, so these four names fill it and the next one must be refused.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(packer.TryAddRectangle(names[i], cells[i]));
    EXPECT_FALSE(packer.TryAddRectangle("e", extra));
    EXPECT_EQ(extra, nullptr);

    EXPECT_FALSE(packer.RemoveRectangle("unknown"));
    EXPECT_EQ(packer.GetRectangleCount(), 4);
    EXPECT_TRUE(packer.RemoveRectangle("b"));
    // The test's pointer sees the change because the packer clears the name on the same object it
    // handed out.
    EXPECT_EQ(cells[1]->name, "") << "a freed cell is marked as used once";
    EXPECT_FALSE(packer.HasRectangle("b"));
    ASSERT_TRUE(packer.TryAddRectangle("e", extra));
    EXPECT_EQ(extra, cells[1]);
    EXPECT_EQ(extra->name, "e");
    EXPECT_EQ(packer.GetFreeCount(), 0);

    RectanglePacker none(100, 100, 128, 128, 0);
    // extra still points to the cell from above, so the null below shows that a failed call
    // overwrites the old value.
    EXPECT_FALSE(none.TryAddRectangle("a", extra));
    EXPECT_EQ(extra, nullptr);
}
