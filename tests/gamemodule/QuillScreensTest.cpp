// The sample game's screens from data, in process: the game's scene built as its start-up
// component builds it, on a fresh phone shrunk to the demo's 360 x 800, frames stepped on a
// manual clock and input replayed by a script. The lobby lists the whole catalogue through a
// handful of recycled rows, each filled from its room's data; a row opens the room's modal window
// over the shown mask, and a click on the mask closes it; a link, a page turn and the wheel tell
// the status line what they did; the badges come out of one packed atlas texture.
#include "services/FreshDevice.h"

#include "EffectsScreen.h"
#include "GameScene.h"
#include "QuillGame.h"
#include "RoomCatalogue.h"
#include "RoomWindow.h"

#include "platform/core/Clock.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneQuery.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RendererFeature.h"
#include "platform/render/Sprite.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/scroll/CLoopScrollRect.h"
#include "ui/shell/ViewTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

class QuillScreensTest : public ::testing::Test {
protected:
    ServicesTest::FreshDevice device;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};
    std::shared_ptr<Engine::ScriptedInput> input = std::make_shared<Engine::ScriptedInput>();
    std::unique_ptr<Engine::UI::UIFrameRenderer> ui;
    Quill::QuillGame* game = nullptr;
    ViewTree* tree = nullptr;

    void SetUp() override
    {
        ::unsetenv("DISPLAY");
        device->SetScreenSize(360, 800);
        device->SetSafeArea(Engine::Rect(0, 0, 360, 773));
        device->SetCutOuts({});
        ui = Engine::UI::UIFrameRenderer::CreateOffscreen(360, 800);
        Quill::GameScene scene = Quill::BuildGameScene();
        tree = scene.tree;
        game = scene.uiRoot->Owner()->AttachComponent<Quill::QuillGame>();
        game->Build(tree);
        Engine::UI::EventSystem::Current()->SetInputSource(input);
        Frames(3);
    }
    void TearDown() override { ui.reset(); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            loop.StepFrame(1.0 / 60);
            ui->Renderer().Finish();
        }
    }
    // Replays the script and lets the frames after it pass.
    void Play(const std::string& script, int settle = 60)
    {
        input->Load(script);
        while (input->HasPendingActions()) Frames(1);
        Frames(settle);
    }
    void Click(int x, int y, int settle = 5)
    {
        Play("press " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\nrelease\n", settle);
    }
    std::string Status() const
    {
        return Engine::SceneObject::Find("status")->FindComponent<Engine::UI::Text>()->GetText();
    }
    // The lobby's list content, where the rows in view are.
    static Engine::SceneObject* ListContent()
    {
        return Engine::SceneObject::Find("GameUI")->FindChild("MainViewLayer/lobby/rooms/Content");
    }
    // The room index of each row in view, read back from the number it shows (rooms count from
    // No. 10001).
    static std::vector<int> ShownRooms()
    {
        std::vector<int> rooms;
        Engine::SceneObject* content = ListContent();
        for (int i = 0; i < content->ChildCount(); ++i) {
            Engine::SceneObject* row = content->Child(i);
            if (!row->IsActiveSelf()) continue;
            const std::string number = row->FindChild("number")->FindComponent<Engine::UI::Text>()->GetText();
            rooms.push_back(std::stoi(number.substr(4)) - 10001);
        }
        return rooms;
    }
    Quill::RoomWindow* Window() const { return Engine::FindFirstComponent<Quill::RoomWindow>(true); }
};

TEST_F(QuillScreensTest, TheLobbyListsEveryRoomThroughAFewRowsFilledFromTheirData)
{
    const Quill::RoomCatalogue rooms;
    ASSERT_EQ(rooms.Count(), 100000);
    EXPECT_EQ(game->Shown(), Quill::QuillGame::Lobby);
    const std::vector<int> before = ShownRooms();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(*std::min_element(before.begin(), before.end()), 0);

    // a drag of 200 pixels up, let go: the list flings on and settles further down the catalogue
    Play("press 180 200\nwait 1\nmove 180 260\nwait 1\nmove 180 330\nwait 1\nmove 180 400\nwait 1\nrelease\n", 90);
    const std::vector<int> after = ShownRooms();
    ASSERT_FALSE(after.empty());
    EXPECT_GT(*std::min_element(after.begin(), after.end()), 10) << "scrolled past the first rooms";
    EXPECT_LE(after.size(), 15u) << "a screenful of rows, not 100 000";
    auto* list = Engine::FindFirstComponent<ZK_UIFramework::UI::CLoopScrollRect>();
    ASSERT_NE(list, nullptr);
    const int rowObjects = ListContent()->ChildCount() + list->RootCache()->ChildCount();
    EXPECT_LE(rowObjects, 20) << "rows are recycled";
    for (int i = 0; i < ListContent()->ChildCount(); ++i) {
        Engine::SceneObject* row = ListContent()->Child(i);
        const int index = after[static_cast<size_t>(i)];
        EXPECT_EQ(row->FindChild("name")->FindComponent<Engine::UI::Text>()->GetText(), rooms.At(index).name)
            << "row " << index;
        EXPECT_EQ(index, list->itemTypeStart + i) << "the rows are the list's window of the data, in order";
    }
}

TEST_F(QuillScreensTest, ARowOpensItsRoomOverTheMaskAndAClickOnTheMaskClosesIt)
{
    const Quill::RoomCatalogue rooms;
    ASSERT_FALSE(Window()->IsOpen());
    Click(180, 504); // the fourth row from the top: room 3
    ASSERT_TRUE(Window()->IsOpen());
    EXPECT_EQ(
        Engine::SceneObject::Find("room window")->FindChild("title")->FindComponent<Engine::UI::Text>()->GetText(),
        rooms.At(3).name);
    Engine::SceneObject* mask = tree->GetLayer(ViewTree::firstLayer)->Owner()->Child(0);
    EXPECT_TRUE(mask->IsActiveInHierarchy()) << "the first layer's mask is shown behind the window";
    ASSERT_NE(tree->BlurFeature(), nullptr);
    EXPECT_TRUE(tree->BlurFeature()->IsActive()) << "and the world behind it blurred";

    Click(180, 760); // above the window: the mask
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_FALSE(mask->IsActiveInHierarchy());
    EXPECT_FALSE(tree->BlurFeature()->IsActive());

    Click(287, 733); // "快速加入": the first room with a free seat
    EXPECT_TRUE(Window()->IsOpen());
    Click(243, 308); // the window's "关闭"
    EXPECT_FALSE(Window()->IsOpen());
}

TEST_F(QuillScreensTest, TheTabsLinkPagerAndWheelTellWhatTheyDid)
{
    Click(252, 30); // the texts' tab
    EXPECT_EQ(game->Shown(), Quill::QuillGame::Texts);
    Click(192, 664); // the link "玩家论坛"
    EXPECT_EQ(Status(), "链接「玩家论坛」→ https://quill.example/forum");
    EXPECT_EQ(device->OpenedUrls(), std::vector<std::string>{"https://quill.example/forum"});

    Click(108, 30); // the pages' tab
    EXPECT_EQ(game->Shown(), Quill::QuillGame::Pages);
    Click(280, 193, 90); // "下一章"
    EXPECT_EQ(Status(), "翻到 第二章 白鹭渡");

    Click(180, 30); // the wheel's tab
    Play("press 250 470\nwait 1\nmove 230 470\nwait 1\nmove 170 470\nwait 1\nmove 120 470\nwait 1\nrelease\n", 60);
    EXPECT_EQ(Status(), "选中英雄：游侠（剑客）");
}

TEST_F(QuillScreensTest, TheBadgesComeOutOfOnePackedAtlasTexture)
{
    Click(324, 30); // the effects' tab
    std::set<const void*> textures;
    for (int i = 0; i < Quill::EffectsScreen::BadgeCount; ++i) {
        auto* badge = Engine::SceneObject::Find("badge " + std::to_string(i))->FindComponent<Engine::UI::Image>();
        ASSERT_NE(badge->GetSprite(), nullptr) << i;
        textures.insert(badge->GetSprite()->GetTexture());
    }
    EXPECT_EQ(textures.size(), 1u);
}

} // namespace
