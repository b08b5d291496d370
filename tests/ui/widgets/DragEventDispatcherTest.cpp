// The drag relay under scripted input through the event system: an item whose own drag handler
// would keep the drag from the list hands it to the enclosing scroll view, which moves its
// content, and the item's image is out of ray casts from the begin of the drag to its end.
#include "platform/ui/events/EventsFixture.h"

#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/graphics/Image.h"
#include "ui/widgets/CDragEventDispatcher.h"

#include <string>

using namespace EventsTest;
using Engine::UI::Image;
using Engine::UI::MovementType;
using Engine::UI::ScrollView;

namespace {

// An item's own drag handling, which takes drags that start on it away from the list.
class DragKeeper : public Engine::Component,
                   public Engine::UI::IBeginDragReceiver,
                   public Engine::UI::IDragReceiver,
                   public Engine::UI::IEndDragReceiver {
    ENGINE_COMPONENT(DragKeeper, "WidgetsTest.DragKeeper")
public:
    DragKeeper() = default;
    int drags = 0;
    void OnBeginDrag(PointerEvent&) override {}
    void OnDrag(PointerEvent&) override { ++drags; }
    void OnEndDrag(PointerEvent&) override {}
};

class DragEventDispatcherTest : public EventsLoopTest {
protected:
    UIRectangle* viewport = nullptr;
    UIRectangle* content = nullptr;
    ScrollView* view = nullptr;

    void SetUp() override
    {
        EventsLoopTest::SetUp();
        // a 200 x 300 view at (80, 120) over a 900 high list hung from its top
        viewport = Place("view", Rect(80, 120, 200, 300));
        content = MakeRect("content", viewport);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 900});
        content->SetAnchoredPosition({0, 0});
        view = viewport->Owner()->AttachComponent<ScrollView>();
        view->SetContent(content);
        view->SetHorizontal(false);
        view->SetMovement(MovementType::Clamped);
        view->SetInertia(false); // the content stays where the drag leaves it
        Frame();
    }
    // The first row of the list: an image with its own drag handling, under the parent.
    Image* MakeItem(UIRectangle* parent)
    {
        UIRectangle* rect = MakeRect("item", parent);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({200, 50});
        rect->SetPosition({80, 370, 0});
        auto* image = rect->Owner()->AttachComponent<Image>();
        rect->Owner()->AttachComponent<DragKeeper>();
        return image;
    }
    // Presses on the item and drags 3 px up a frame to 30 px above the press; the image's ray-cast
    // switch is read after every frame of the drag.
    std::vector<bool> DragUp(Image* image)
    {
        std::vector<bool> caught;
        Frame(); // the item takes its place among the canvas's graphics
        input->Press({180, 390});
        Frame();
        for (int y = 393; y <= 420; y += 3) {
            input->MoveTo({180, static_cast<float>(y)});
            Frame();
            caught.push_back(image->IsRaycastTarget());
        }
        input->Release();
        Frame();
        return caught;
    }
};

} // namespace

TEST_F(DragEventDispatcherTest, TheItemsDragMovesTheListWithItsImageOutOfRayCastsMeanwhile)
{
    Image* image = MakeItem(content);
    auto* relay = image->Owner()->AttachComponent<CDragEventDispatcher>();
    EXPECT_EQ(relay->ScrollRect(), view);

    const std::vector<bool> caught = DragUp(image);
    // the drag begins once the pointer is 12 px from the press (402), and the list follows
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 18);
    EXPECT_EQ(caught, (std::vector<bool>{true, true, true, false, false, false, false, false, false, false}));
    EXPECT_TRUE(image->IsRaycastTarget()) << "back on at the end of the drag";
    EXPECT_FALSE(view->IsDragging());
    EXPECT_GT(image->Owner()->FindComponent<DragKeeper>()->drags, 0) << "the item's own handling still had it";
}

TEST_F(DragEventDispatcherTest, WithoutTheRelayOrAScrollViewAboveTheItemKeepsTheDrag)
{
    // the same item without a relay: its handling keeps the drag, the list stays
    Image* kept = MakeItem(content);
    DragUp(kept);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
    Engine::DestroyImmediate(kept->Owner());

    // a relay with no scroll view above it does nothing
    Image* loose = MakeItem(canvasRect);
    auto* relay = loose->Owner()->AttachComponent<CDragEventDispatcher>();
    EXPECT_EQ(relay->ScrollRect(), nullptr);
    const std::vector<bool> caught = DragUp(loose);
    EXPECT_EQ(caught, std::vector<bool>(10, true));
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
}
