// A circular scroller at rest rendered offscreen (EGL without a display) against its committed
// picture: nine items on an 800 x 300 screen, the fourth glided to the middle, the others shrunk,
// lifted and darkened by their masks as they lie farther out, and a bar turned with the row.
// What can be read from data is checked from data first.
#include "ScrollWidgetsFixture.h"

#include "platform/render/RgbaImage.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "support/ReferencePicture.h"
#include "ui/widgets/CCircleScroll.h"

#include <cstdlib>

using namespace ScrollWidgetsTest;
using Engine::UI::Image;
using ZK_UIFramework::UI::CCircleScroll;

namespace {

class WheelPictureTest : public ScrollWidgetsTestBase {
protected:
    void SetUp() override
    {
        ::unsetenv("DISPLAY"); // offscreen needs none
        ScrollWidgetsTestBase::SetUp();
        device->SetScreenSize(800, 300);
    }
};

} // namespace

TEST_F(WheelPictureTest, AWheelAtRestRendersAsItsPicture)
{
    UIRectangle* row = MakeView(Rect(0, 0, 800, 300), {0.5f, 0.5f});
    GraphicOf(viewRect)->SetColor({0.12f, 0.14f, 0.18f, 1});
    std::vector<UIRectangle*> items;
    for (int i = 0; i < 9; ++i) {
        UIRectangle* item = MakeRect("item" + std::to_string(i), row);
        item->SetAnchors({0, 0.5f}, {0, 0.5f});
        item->SetSizeDelta({100, 120});
        item->Owner()->AttachComponent<Image>()->SetColor({0.95f - 0.08f * i, 0.55f + 0.04f * i, 0.25f + 0.08f * i, 1});
        UIRectangle* mask = MakeRect(CCircleScroll::s_MaskName, item);
        mask->SetAnchors({0, 0}, {1, 1});
        mask->SetSizeDelta({0, 0});
        mask->Owner()->AttachComponent<Image>()->SetColor({0, 0, 0, 0});
        items.push_back(item);
    }
    UIRectangle* dial = MakeRect("dial", viewRect);
    dial->SetAnchors({0, 1}, {0, 1});
    dial->SetAnchoredPosition({60, -50});
    dial->SetSizeDelta({80, 10});
    dial->Owner()->AttachComponent<Image>()->SetColor({0.9f, 0.9f, 0.95f, 1});

    auto* wheel = viewRect->Owner()->AttachComponent<CCircleScroll>();
    wheel->needMask = true;
    wheel->RotateGO = dial;
    Frame();
    wheel->CenterOnChild(3);
    Frames(240);
    ASSERT_FALSE(wheel->IsCentering());
    EXPECT_NEAR(items[3]->Position().x, 400, 0.05f) << "the fourth item in the middle";
    EXPECT_FLOAT_EQ(items[3]->LocalScale().x, 1);
    EXPECT_LT(items[8]->LocalScale().x, items[6]->LocalScale().x) << "smaller farther out";

    auto ui = Engine::UI::UIFrameRenderer::CreateOffscreen(800, 300);
    Frame();
    ui->RenderNow();
    EXPECT_GT(ui->LastFrame().drawCalls, 0);
    EXPECT_TRUE(TestSupport::MatchesReference(ui->ReadFrame(),
                                              std::string(STAGEHAND_WIDGETS_REFERENCES) + "/wheel_at_rest.png"));
}
