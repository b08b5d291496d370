// The room's modal window.
#include "RoomWindow.h"

#include "QuillUi.h"
#include "RoomCatalogue.h"

#include "events/MsgUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/shell/ViewTree.h"

namespace Quill {

// Builds the window once and then only shows, refills and hides it. Open writes the room's texts
// before it turns on the first layer's mask and the window; the buttons and the mask event all end
// in Close, which undoes both. The window object's own active flag is the only record of being
// open. Build must run before Open, which uses the labels and the tree without checks.
void RoomWindow::Build(ViewTree* tree, const ScreenServices& services)
{
    tree_ = tree;
    services_ = services;
    Engine::UI::Image* panel = MakePanel("room window", Owner(), {860, 900}, {0, 80}, Palette::Paper);
    window_ = panel->Owner();
    // The bar lies flush with the panel's top: 375 + 150 / 2 = 450, half of the panel's 900.
    MakePanel("title bar", panel->Owner(), {860, 150}, {0, 375}, Palette::Blue);
    title_ = MakeLabel("title", panel->Owner(), "", 64, {800, 150}, {0, 375});
    details_ = MakeLabel("details", panel->Owner(), "", 46, {760, 420}, {0, 60}, Palette::Ink);
    details_->SetLineSpacing(1.3f);
    MakeButton("join", panel->Owner(), "加入房间", {340, 130}, {-190, -340}, Palette::Accent, [this] {
        // The title still holds the room's name that Open wrote, so no separate copy of the room
        // is kept.
        if (services_.tell) services_.tell("已申请加入 " + title_->GetText());
        Close();
    });
    MakeButton("close", panel->Owner(), "关闭", {340, 130}, {190, -340}, Palette::Light, [this] { Close(); });
    panel->Owner()->SetActiveSelf(false);
    maskListener_ = MsgUtil::addEventListener(
        "ON_CLICK_TIPMASK", funcDelegate::FromCallable([this](const std::vector<std::any>& a) { OnMaskClick(a); }));
}

void RoomWindow::Open(const RoomInfo& room)
{
    title_->SetText(room.name);
    details_->SetText("房间号 " + std::to_string(room.id) + "\n模式 " + room.mode + "\n座位 " +
                      std::to_string(room.players) + " / " + std::to_string(room.capacity) +
                      "\n点遮罩或“关闭”回到大厅");
    tree_->SetMask(ViewTree::firstLayer, true);
    window_->SetActiveSelf(true);
}

void RoomWindow::Close()
{
    // A mask event can arrive while the window is hidden; without this check it would switch off a
    // mask that this window did not turn on.
    if (!IsOpen()) return;
    window_->SetActiveSelf(false);
    tree_->SetMask(ViewTree::firstLayer, false);
}

bool RoomWindow::IsOpen() const { return window_ && window_->IsActiveSelf(); }

void RoomWindow::OnMaskClick(const std::vector<std::any>& arguments)
{
    // the first layer's mask is ours; the others belong to other windows
    if (arguments.empty()) return;
    // The pointer form of any_cast gives null for another type instead of throwing, and such an
    // argument closes the window too.
    if (const auto* layer = std::any_cast<ViewTreeLayer>(&arguments[0]); layer && *layer != ViewTreeLayer::FirstLayer)
        return;
    Close();
}

// The listener captures this, so it must not outlive the component.
void RoomWindow::OnDestroy() { MsgUtil::removeEventListener("ON_CLICK_TIPMASK", maskListener_); }

} // namespace Quill
