// The concrete recycling lists from data: wiring from child names, the dead zone of small moves,
// the count label, the formation list's edge slots and label, and the list whose bar keeps its
// handle size.
#include "LoopListFixture.h"

#include "platform/ui/controls/Scrollbar.h"
#include "platform/ui/graphics/Text.h"
#include "ui/scroll/CFormationLoopScrollRect.h"
#include "ui/scroll/CHorizontalLoopScrollRect.h"
#include "ui/scroll/CLoopVerticalScrollZeroSizeBar.h"

using namespace LoopListTest;
using Engine::UI::Scrollbar;
using Engine::UI::Text;
using ZK_UIFramework::UI::CFormationLoopScrollRect;
using ZK_UIFramework::UI::CHorizontalLoopScrollRect;
using ZK_UIFramework::UI::CLoopVerticalScrollZeroSizeBar;

// Builds vertical and horizontal lists of several concrete types and checks what each adds to the
// shared recycling. Objects are put together while the list is inactive; activating it does the
// wiring, and the item count must be set before the refill that uses it. The horizontal builder
// also replaces the scene's current list, view and content, so later lookups of cells refer to the
// newest list. Cards are 100 wide in a view of 800, so eight fill it, and the expected slots,
// labels and bar sizes follow from that arithmetic.
class LoopScrollVariantsTest : public LoopListScene {
protected:
    // A scrollbar object with a sliding area, a handle and, when asked, a "num" label.
    Scrollbar* MakeBar(const std::string& name, UIRectangle* parent, bool withLabel = false)
    {
        UIRectangle* barRect = MakeRect(name, parent);
        barRect->SetSizeDelta({600, 20});
        UIRectangle* area = MakeRect("Sliding Area", barRect);
        // Anchors on opposite corners with a zero size delta make the area exactly as large as the
        // bar.
        area->SetAnchors({0, 0}, {1, 1});
        area->SetSizeDelta({0, 0});
        UIRectangle* handle = MakeRect("Handle", area);
        auto* bar = barRect->Owner()->AttachComponent<Scrollbar>();
        bar->SetHandleRect(handle);
        if (withLabel) MakeRect("num", barRect)->Owner()->AttachComponent<Text>();
        return bar;
    }

    // A horizontal list of cards 100 wide in an 800 x 300 view, each card with a "face" child,
    // wired from its children's names; the component type is T.
    template <class T>
    T* BuildHorizontal(int totalCount, const std::function<void(T*)>& configure = {})
    {
        listRect = MakeRect("hlist", screen);
        listRect->SetSizeDelta({800, 300});
        // Kept inactive until the children and the component exist, because the wiring looks for
        // them when the list is activated.
        listRect->Owner()->SetActiveSelf(false);
        content = MakeRect("Content", listRect);
        // Fixed to the view's left edge and stretched over its height; with the pivot on the left
        // as well, the content grows to the right as cards are added.
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({0, 0});
        auto* stack = content->Owner()->AttachComponent<Engine::UI::HorizontalLayoutGroup>();
        // Without this the group would share out spare width among the cards, and they would no
        // longer be 100 wide.
        stack->SetForceExpandChildren(0, false);
        content->Owner()->AttachComponent<Engine::UI::ContentSizeFitter>()->SetHorizontalFit(
            Engine::UI::FitMode::PreferredSize);
        UIRectangle* card = MakeRect("Template_Card", listRect);
        card->SetSizeDelta({100, 300});
        card->Owner()->AttachComponent<Engine::UI::LayoutElement>()->SetPreferredSize(0, 100);
        MakeRect("face", card)->SetSizeDelta({80, 80});
        bar = MakeBar("Scb_H", listRect, true);
        T* made = listRect->Owner()->AttachComponent<T>();
        current = made;
        // Runs before activation, so settings such as the formation's slots are in place when the
        // list wakes and fills.
        if (configure) configure(made);
        listRect->Owner()->SetActiveSelf(true);
        // The refill takes its number of items from here, so this has to come first.
        made->totalCount = totalCount;
        Frame();
        made->RefillCells();
        Frame();
        return made;
    }
    // The bar made by the latest BuildHorizontal call; tests set its value directly.
    Scrollbar* bar = nullptr;
};

TEST_F(LoopScrollVariantsTest, AVerticalListWiresItselfFromItsChildrensNames)
{
    listRect = MakeRect("wired", screen);
    listRect->Owner()->SetActiveSelf(false);
    // Both spellings, with and without the leading underscore, must be taken as templates, in
    // child order.
    SceneObject* a = MakeRect("Template_A", listRect)->Owner();
    SceneObject* b = MakeRect("_Template_B", listRect)->Owner();
    UIRectangle* viewport = MakeRect("viewport", listRect);
    UIRectangle* inner = MakeRect("Content_1", viewport);
    // A decoy: the underscore makes the name differ from "viewport", so the Content below it must
    // be left alone.
    UIRectangle* notViewport = MakeRect("View_Port", listRect);
    MakeRect("Content", notViewport);
    Scrollbar* vbar = MakeBar("Scb_V", listRect);
    auto* wired = listRect->Owner()->AttachComponent<CVerticalLoopScrollRect>();
    listRect->Owner()->SetActiveSelf(true);

    EXPECT_EQ(wired->directionSign, -1);
    EXPECT_TRUE(wired->vertical());
    EXPECT_FALSE(wired->horizontal());
    ASSERT_EQ(wired->itemTemplates.size(), 2u);
    EXPECT_EQ(wired->itemTemplates[0].Get(), a);
    EXPECT_EQ(wired->itemTemplates[1].Get(), b);
    // The first template found also serves as the single default one, and both are switched off so
    // that they do not show beside the cells made from them.
    EXPECT_EQ(wired->itemTemplate.Get(), a);
    EXPECT_FALSE(a->IsActiveSelf());
    EXPECT_FALSE(b->IsActiveSelf());
    EXPECT_EQ(wired->viewport(), viewport) << "the viewport's name is compared ignoring case";
    EXPECT_EQ(wired->content(), inner) << "View_Port is not a viewport: its content is not taken";
    EXPECT_EQ(wired->verticalScrollbar(), vbar);
    EXPECT_EQ(wired->horizontalScrollbar(), nullptr);

    // a horizontal list takes its bar for x
    UIRectangle* other = MakeRect("wired h", screen);
    other->Owner()->SetActiveSelf(false);
    MakeRect("Content", other);
    Scrollbar* hbar = MakeBar("Scb", other);
    auto* horizontalList = other->Owner()->AttachComponent<CHorizontalLoopScrollRect>();
    other->Owner()->SetActiveSelf(true);
    EXPECT_EQ(horizontalList->directionSign, 1);
    EXPECT_TRUE(horizontalList->horizontal());
    EXPECT_FALSE(horizontalList->vertical());
    EXPECT_EQ(horizontalList->horizontalScrollbar(), hbar);
    EXPECT_EQ(horizontalList->viewport(), other) << "without a viewport child the list is its own view";
    EXPECT_EQ(horizontalList->itemTemplate.Get(), nullptr);
    // A count of 10 makes sure that the missing template, not an empty list, is what leaves the
    // content without children.
    horizontalList->totalCount = 10;
    horizontalList->RefillCells();
    EXPECT_EQ(other->Owner()->FindChild("Content")->ChildCount(), 0) << "no template: nothing to fill";
}

TEST_F(LoopScrollVariantsTest, MovesSmallerThanAHundredthAreIgnored)
{
    Build({.totalCount = 100});
    list->SetContentAnchoredPosition({0, 120});
    const Engine::Vector2 before = content->AnchoredPosition();
    const int start = list->itemTypeStart;
    // A move of 0.005 is below the limit of 0.01 and is dropped whole; the 0.02 tried next is
    // above it and is applied.
    list->SetContentAnchoredPosition(before + Engine::Vector2{0, 0.005f});
    EXPECT_EQ(content->AnchoredPosition(), before);
    list->SetContentAnchoredPosition(before + Engine::Vector2{0, 0.02f});
    EXPECT_NEAR(content->AnchoredPosition().y, before.y + 0.02f, 1e-4f);
    EXPECT_EQ(list->itemTypeStart, start);

    auto* horizontalList = BuildHorizontal<CHorizontalLoopScrollRect>(30);
    // BuildHorizontal has pointed content at the new list's own object, so this reads the
    // horizontal list and not the vertical one above.
    const Engine::Vector2 at = content->AnchoredPosition();
    // The 40 in y is far above the limit, so this also shows that the limit is applied to the
    // scrolling axis alone.
    horizontalList->SetContentAnchoredPosition(at + Engine::Vector2{-0.005f, 40});
    EXPECT_EQ(content->AnchoredPosition(), at) << "x moved too little, y does not scroll";
}

TEST_F(LoopScrollVariantsTest, AHorizontalListFocusesAlongX)
{
    auto* horizontalList = BuildHorizontal<CHorizontalLoopScrollRect>(30);
    // Corner 0 is the lower left and corner 2 the upper right, so their x values are the view's
    // two edges.
    const float viewLeft = listRect->WorldCorners()[0].x, viewRight = listRect->WorldCorners()[2].x;
    horizontalList->FocusToIndex(15);
    Frame();
    EXPECT_EQ(horizontalList->itemTypeStart, 15);
    EXPECT_NEAR(UIRectangle::Of(CellFor(15))->WorldCorners()[0].x, viewLeft, 0.01f);

    // scrolled a little, the content holds more cards than the view; the last cards then come
    // flush with the right edge
    horizontalList->SetContentAnchoredPosition(content->AnchoredPosition() + Engine::Vector2{-130, 0});
    Frame();
    // Shifted by 1.3 cards, the view cuts a card at both ends and needs at least nine, which sets
    // up the case where the content is wider than the view.
    ASSERT_GT(content->Owner()->ChildCount(), 8);
    // Card 29 cannot stand at the left edge, since only one card would be left to fill the view;
    // the list stops with its right edge on the view's instead.
    horizontalList->FocusToIndex(29);
    Frame();
    EXPECT_EQ(horizontalList->itemTypeEnd, 30);
    EXPECT_NEAR(UIRectangle::Of(CellFor(29))->WorldCorners()[2].x, viewRight, 0.01f);

    horizontalList->FocusTo(10);
    Frame();
    EXPECT_NEAR(UIRectangle::Of(CellFor(10))->WorldCorners()[0].x, viewLeft, 0.01f);
    // Again too close to the end: only cards 28 and 29 would follow the left edge, so the end of
    // the data decides the position.
    horizontalList->FocusTo(28);
    Run(0.5);
    EXPECT_NEAR(UIRectangle::Of(CellFor(29))->WorldCorners()[2].x, viewRight, 0.01f);
}

TEST_F(LoopScrollVariantsTest, TheCountLabelShowsTheBarsShareOfTheItems)
{
    struct Case {
        float value;
        const char* text;
    };
    // 2.5 and 3.5 go to the even neighbour
    const Case cases[] = {{0.0f, "0/10"}, {0.25f, "2/10"}, {0.35f, "4/10"}, {1.0f, "10/10"}};
    auto* horizontalList = BuildHorizontal<CHorizontalLoopScrollRect>(10);
    Text* label = MakeRect("label", screen)->Owner()->AttachComponent<Text>();
    for (const Case& c : cases) {
        // The label is written straight after the bar is set, with no frame between, so it can
        // only reflect this value: 0.25 of 10 items is 2.5, shown as 2.
        bar->Set(c.value, false);
        horizontalList->SetScrollRectNum(label);
        EXPECT_EQ(label->GetText(), c.text);
    }
}

TEST_F(LoopScrollVariantsTest, FormationContentsPileOnTheEdgeSlotsAndComeHome)
{
    // cell centres start at 190, 290, ... (the view spans x 140..940)
    auto slot = [this](const char* name, float x) {
        UIRectangle* rect = MakeRect(name, screen);
        // These are world positions, and only x matters for choosing a slot: the slots and markers
        // are compared with the cells' centres.
        rect->SetPosition({x, 960, 0});
        return rect;
    };
    UIRectangle* first = slot("first", 170);
    UIRectangle* firstMarker = slot("first marker", 90);
    UIRectangle* first2 = slot("first 2", 150);
    UIRectangle* last = slot("last", 900);
    UIRectangle* lastMarker = slot("last marker", 990);
    UIRectangle* last2 = slot("last 2", 930);
    // The slots are handed over before activation, so the very first fill already knows them.
    auto* formation = BuildHorizontal<CFormationLoopScrollRect>(30, [&](CFormationLoopScrollRect* f) {
        f->firstObj = first;
        f->firstObj2Vec = firstMarker;
        f->firstObj2 = first2;
        f->lastObj = last;
        f->lastObj2Vec = lastMarker;
        f->lastObj2 = last2;
    });
    ASSERT_NE(formation->CountLabel(), nullptr);
    // The lookup starts from the cell but still finds its content after that has moved to a slot,
    // so the parent of the result tells where the content is now.
    auto contentOf = [&](int index) { return formation->GetChildTransform(CellFor(index)->GetTransform()); };
    ASSERT_NE(contentOf(0), nullptr);
    // The eight centres run from 190 to 890, all between the first slot at 170 and the last at
    // 900, so nothing is piled up yet.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(contentOf(i)->Owner()->Parent(), CellFor(i)) << "after the fill every content is at home";

    formation->SetContentAnchoredPosition({-120, 0}); // cell 0 at 70, cell 1 at 170, cell 8 at 870
    Frame();
    // A centre at 70 is left of the marker at 90 and goes to the second slot; 170 lies exactly on
    // the first slot and already counts as reached; cell 2 at 270 is well inside.
    EXPECT_EQ(contentOf(0)->Owner()->Parent(), first2->Owner()) << "beyond the marker: the second slot";
    EXPECT_EQ(contentOf(1)->Owner()->Parent(), first->Owner());
    EXPECT_EQ(contentOf(2)->Owner()->Parent(), CellFor(2));
    ExpectNear(contentOf(1)->Position(), first->Position(), "sits exactly on its slot");
    formation->SetContentAnchoredPosition({-60, 0}); // cell 8 at 930, cell 0 at 130
    Frame();
    // Cell 0 at 130 is now between the marker at 90 and the slot at 170, cell 1 at 230 is inside,
    // and cell 8 at 930 has passed the last slot at 900 but not its marker at 990.
    EXPECT_EQ(contentOf(0)->Owner()->Parent(), first->Owner());
    EXPECT_EQ(contentOf(1)->Owner()->Parent(), CellFor(1)) << "scrolled back in: home again";
    EXPECT_EQ(contentOf(8)->Owner()->Parent(), last->Owner());

    formation->IsDragOut(true);
    // At 0 the centre of cell 0 is back at 190, which would send its content home; the drag-out
    // flag must be what keeps it on the slot.
    formation->SetContentAnchoredPosition({0, 0});
    Frame();
    EXPECT_EQ(contentOf(0)->Owner()->Parent(), first->Owner()) << "held while dragged out";
    formation->IsDragOut(false);

    // far along: cell 0 is parked, and its content goes home first
    formation->SetContentAnchoredPosition({-700, 0});
    Frame();
    ASSERT_GT(Cache()->ChildCount(), 0);
    // One child means the face is back in its cell. A cell parked without it would come back empty
    // for another item, while the face stayed behind on the slot.
    for (const auto& parked : Cache()->Children()) EXPECT_EQ(parked->ChildCount(), 1) << parked->Name();
}

TEST_F(LoopScrollVariantsTest, TheFormationLabelHidesTheHandleForShortLists)
{
    struct Case {
        int totalCount;
        float value;
        bool barShown;
        bool handleShown;
        const char* text;
    };
    // The label's total is not the item count: 12 items at 0.5 give 5/10, where the plain count
    // label would give 6/12. With 9 items the bar stays but its handle and text go; with none the
    // bar goes too.
    const Case cases[] = {
        {9, 0.0f, true, false, ""},
        {12, 0.5f, true, true, "5/10"},
        {0, 0.0f, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalCount);
        if (listRect) listRect->Owner()->SetActiveSelf(false);
        auto* formation = BuildHorizontal<CFormationLoopScrollRect>(c.totalCount);
        // the list stands still, so the bar keeps the value it is given here
        bar->Set(c.value, false);
        // The formation list refreshes its bar and label during a frame, without a call from the
        // test.
        Frame();
        EXPECT_EQ(bar->Owner()->IsActiveSelf(), c.barShown);
        // With the whole bar hidden, the state of the handle and the text no longer matters and is
        // not checked.
        if (c.barShown) {
            EXPECT_EQ(bar->HandleRect()->Owner()->IsActiveSelf(), c.handleShown);
            EXPECT_EQ(formation->CountLabel()->GetText(), c.text);
        }
    }
}

TEST_F(LoopScrollVariantsTest, TheFixedHandleListKeepsItsHandleSize)
{
    struct Case {
        const char* what;
        bool fixed;
    };
    for (const Case c : {Case{"a plain list sizes its handle", false}, Case{"the zero-size bar list", true}}) {
        SCOPED_TRACE(c.what);
        SceneObject* holder = MakeRect(c.what, screen)->Owner();
        // As in BuildHorizontal, the parts are gathered while inactive, here for a vertical list
        // that can be either of two types.
        holder->SetActiveSelf(false);
        UIRectangle* own = UIRectangle::Of(holder);
        own->SetSizeDelta({600, 800});
        content = MakeRect("Content", own);
        // Fixed to the top edge and stretched over the width, with the pivot at the top, so the
        // content grows downwards.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->Owner()->AttachComponent<Engine::UI::VerticalLayoutGroup>()->SetForceExpandChildren(1, false);
        content->Owner()->AttachComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
            Engine::UI::FitMode::PreferredSize);
        UIRectangle* row = MakeRect("Template", own);
        row->Owner()->AttachComponent<Engine::UI::LayoutElement>()->SetPreferredSize(1, 100);
        Scrollbar* vbar = MakeBar("Scb", own);
        vbar->SetDirection(Scrollbar::Direction::TopToBottom);
        // Both lists start from a handle size of 0: the plain one must change it and the other
        // must leave it.
        vbar->SetSize(0.0f);
        // The cast gives both arms of the conditional the same base pointer type.
        CLoopScrollRect* made = c.fixed ? static_cast<CLoopScrollRect*>(
                                              holder->AttachComponent<CLoopVerticalScrollZeroSizeBar>())
                                        : holder->AttachComponent<CVerticalLoopScrollRect>();
        holder->SetActiveSelf(true);
        made->totalCount = 100;
        Frame();
        made->RefillCells();
        // Thirty steps of 40 scroll 1200 in all, with a frame after each so that the list recycles
        // and updates its bar. Of the 10000 - 800 = 9200 that can be scrolled this is about 0.13,
        // well above the 0.05 asked for.
        for (int i = 1; i <= 30; ++i) {
            made->SetContentAnchoredPosition(content->AnchoredPosition() + Engine::Vector2{0, 40});
            Frame();
        }
        EXPECT_GT(vbar->Value(), 0.05f) << "the value follows in both";
        if (c.fixed) {
            EXPECT_EQ(vbar->Size(), 0.0f);
        } else {
            // The handle shows the visible share, 800 of 10000 or 0.08; the wide tolerance leaves
            // room for an estimate made from the cells that exist.
            EXPECT_NEAR(vbar->Size(), 0.08f, 0.03f);
        }
        // Switched off before the next case builds its own list on the same screen.
        holder->SetActiveSelf(false);
    }
}
