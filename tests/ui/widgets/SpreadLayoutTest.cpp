// The spread layout: big entries recycled last parked first, the content's height following the
// spread grid, the small container placed right after the clicked entry and surviving a refill.
#include "platform/ui/UIFixture.h"

#include "platform/ui/layout/GridLayoutGroup.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "ui/widgets/CVertialSpreadLayout.h"

using namespace UITest;
using Engine::UI::GridLayoutGroup;
using Engine::UI::VerticalLayoutGroup;
using ZK_UIFramework::UI::CVertialSpreadLayout;

// Each test gets a fresh fixture: the member initialisers build the screen and the parking place,
// then SetUp assembles the list and wires the component while the list is inactive. The tests then
// drive the component through SetBigCount, OnClickBigOne and FolderSpread, and read back sibling
// order, heights and the recorded indices.
class SpreadLayoutTest : public UILoopTest {
protected:
    UIRectangle* screen = MakeScreen({1080, 1920});
    UIRectangle* parking = MakeRect("parking", screen);
    UIRectangle* list = nullptr;
    UIRectangle* small = nullptr;
    CVertialSpreadLayout* spread = nullptr;
    std::vector<int> bigIndices, smallIndices;

    void SetUp() override
    {
        parking->Owner()->SetActiveSelf(false); // parked entries stay active but unseen
        UIRectangle* bigTemplate = MakeRect("Big", screen);
        // The height of 100 is the unit of every list height below: five entries make 500.
        bigTemplate->SetSizeDelta({1080, 100});
        bigTemplate->Owner()->SetActiveSelf(false);
        UIRectangle* smallTemplate = MakeRect("Small", screen);
        smallTemplate->Owner()->SetActiveSelf(false);

        list = MakeRect("list", screen);
        list->Owner()->SetActiveSelf(false); // set up like a scene: settings first, then it comes alive
        list->SetAnchors({0, 1}, {1, 1});
        list->SetPivot({0.5f, 1});
        // Both vertical anchors are at the top, so the list's height is its size delta. It starts
        // at 0, and any height a test reads was set by the code under test.
        list->SetSizeDelta({0, 0});
        auto* column = list->Owner()->AttachComponent<VerticalLayoutGroup>();
        // Axis 1 is the vertical one: entries keep their own 100 and aren't stretched to share
        // spare height.
        column->SetControlChildSize(1, false);
        column->SetForceExpandChildren(1, false);
        // The name marks this child as the small container, so it must be set before the list
        // comes alive.
        small = MakeRect(CVertialSpreadLayout::s_SmallContentName, list);
        auto* grid = small->Owner()->AttachComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 80});
        grid->SetSpacing({10, 10});
        grid->SetPadding({0, 0, 5, 0});
        grid->SetConstraint(Engine::UI::GridConstraint::FixedColumnCount);
        // With one column, n small entries take n rows: 80n + 10(n - 1) + 5 high.
        grid->SetConstraintCount(1);

        spread = list->Owner()->AttachComponent<CVertialSpreadLayout>();
        spread->BigOneTempl = bigTemplate->Owner();
        spread->SmallOneTempl = smallTemplate->Owner();
        spread->Content = list;
        spread->BigParent = parking;
        spread->SmallParent = parking;
        spread->showBigoneFunc = decltype(spread->showBigoneFunc)::FromCallable(
            [this](SceneObject*, int index) { bigIndices.push_back(index); });
        spread->showSmallFunc = decltype(spread->showSmallFunc)::FromCallable(
            [this](SceneObject*, int index) { smallIndices.push_back(index); });
        list->Owner()->SetActiveSelf(true);
    }

    // The big entries in sibling order. The small container shares their parent, so it is left out
    // by identity.
    std::vector<SceneObject*> BigEntries() const
    {
        std::vector<SceneObject*> entries;
        for (auto& child : list->Owner()->Children())
            if (child.get() != small->Owner()) entries.push_back(child.get());
        return entries;
    }
};

TEST_F(SpreadLayoutTest, BigEntriesAreRecycledLastParkedFirst)
{
    spread->SetBigCount(5);
    EXPECT_EQ(bigIndices, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(list->Size().y, 500);
    std::vector<SceneObject*> five = BigEntries();
    ASSERT_EQ(five.size(), 5u);
    for (SceneObject* entry : five) {
        // The template is inactive and so is the parking place, so this holds only if an entry was
        // both switched on and moved into the list.
        EXPECT_TRUE(entry->IsActiveInHierarchy());
        EXPECT_EQ(entry->GetTransform()->LocalScale(), Vector3::one());
    }

    // Cleared so that the next check sees the refill alone: it shows all three entries again, not
    // just changed ones.
    bigIndices.clear();
    spread->SetBigCount(3);
    EXPECT_EQ(bigIndices, (std::vector<int>{0, 1, 2}));
    // The same objects in the same order: with the last parked taken first, the first entry has to
    // be parked last.
    EXPECT_EQ(BigEntries(), (std::vector<SceneObject*>{five[0], five[1], five[2]}));
    EXPECT_EQ(parking->Owner()->ChildCount(), 2) << "the other two stay parked; nothing new was made";
    EXPECT_FLOAT_EQ(list->Size().y, 300);
    EXPECT_EQ(small->Parent(), list) << "the small container is kept by its name";
}

TEST_F(SpreadLayoutTest, TheContentGrowsAndShrinksWithTheSpreadGrid)
{
    spread->SetBigCount(5);
    std::vector<SceneObject*> entries = BigEntries();
    spread->OnClickBigOne(entries[0], 4);
    EXPECT_EQ(smallIndices, (std::vector<int>{0, 1, 2, 3}));
    // Four rows, three gaps and the padding: 320 + 30 + 5 = 355.
    EXPECT_FLOAT_EQ(small->Size().y, 10 * 3 + 80 * 4 + 5);
    EXPECT_FLOAT_EQ(list->Size().y, 500 + 355);

    spread->OnClickBigOne(entries[2], 2);
    EXPECT_FLOAT_EQ(small->Size().y, 175);
    // Only the difference is applied: 355 - 175 = 180 comes off 855, leaving 675.
    EXPECT_FLOAT_EQ(list->Size().y, 855 - 180);
    EXPECT_EQ(small->Owner()->ChildCount(), 2);

    // folding keeps the height; the next spread adjusts by the difference again
    spread->FolderSpread();
    EXPECT_FALSE(small->Owner()->IsActiveSelf());
    EXPECT_FLOAT_EQ(list->Size().y, 675);
    spread->OnClickBigOne(entries[1], 1);
    EXPECT_TRUE(small->Owner()->IsActiveSelf());
    EXPECT_FLOAT_EQ(small->Size().y, 85);
    // The folded grid's 175 still counts in the 675, so going to 85 takes off 90 and leaves 585.
    EXPECT_FLOAT_EQ(list->Size().y, 675 - 90);
}

TEST_F(SpreadLayoutTest, TheSmallContainerLandsRightAfterTheClickedEntry)
{
    spread->SetBigCount(5);
    std::vector<SceneObject*> entries = BigEntries();
    // The order moves the container both down the list (0, 2, 4) and back up (4 to 1), and puts it
    // last of all after entry 4. Taking it from above an entry shifts that entry's index, so the
    // index is read after the click.
    for (int clicked : {0, 2, 4, 1}) {
        spread->OnClickBigOne(entries[clicked], 2);
        EXPECT_EQ(small->Owner()->SiblingIndex(), entries[clicked]->SiblingIndex() + 1) << "after entry " << clicked;
    }

    // the column places it under the clicked entry in the frame's rebuild
    spread->OnClickBigOne(entries[0], 2);
    Frame();
    // Distance from the list's top edge down to the child's: the list's pivot is at its top, so
    // local y is 0 there and negative below.
    auto top = [](const UIRectangle* r) { return -(r->LocalPosition().y + r->GetRect().YMax()); };
    EXPECT_FLOAT_EQ(top(small), 100);
    EXPECT_FLOAT_EQ(top(UIRectangle::Of(entries[1])), 100 + 175);

    // the container survives a refill, and its small entries with it
    spread->SetBigCount(2);
    // Parked entries of both kinds go to the same parent, so a container mistaken for a big entry
    // would end up there.
    EXPECT_EQ(small->Parent(), list);
    EXPECT_EQ(small->Owner()->ChildCount(), 2);
}
