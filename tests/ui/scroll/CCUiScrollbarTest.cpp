// What the toolkit's scrollbar keeps for itself: its handle keeps the configured size through a
// size write and through the scroll rect that drives it.
#include "platform/ui/controls/ScrollFixture.h"
#include "ui/scroll/ToolkitScrollKit.h"

using namespace ScrollTest;
using ZK_UIFramework::UI::CCUiScrollbar;

class CCUiScrollbarTest : public ScrollScene<ToolkitScrollKit> {};

TEST_F(CCUiScrollbarTest, TheHandleKeepsItsConfiguredSize)
{
    CCUiScrollbar* bar = MakeBar(true, 0.25f);
    view->verticalScrollbar(bar);
    bar->size(0.6f);
    EXPECT_FLOAT_EQ(bar->size(), 0.25f);
    bar->value(0.0f);
    ExpectNear(bar->handleRect()->AnchorMax(), {1, 0.25f}, "a quarter of the bar");

    // the content's size never reaches the handle, and the value still follows the content
    content->SetSizeDelta({1000, 4000});
    view->normalizedPosition({0, 1});
    Frame();
    EXPECT_FLOAT_EQ(bar->size(), 0.25f);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    ExpectNear(bar->handleRect()->AnchorMin(), {0, 0.75f}, "at the top");
}
