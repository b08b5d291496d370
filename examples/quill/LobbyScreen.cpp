// The lobby screen.
#include "LobbyScreen.h"

#include "QuillUi.h"
#include "RoomCatalogue.h"
#include "RoomList.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/rect/UIRectangle.h"

#include <string>

namespace Quill {

namespace {

// "100 000": thousands apart, as the lobby shows counts
std::string Grouped(int count)
{
    std::string digits = std::to_string(count);
    // Works from the right, so an insertion never shifts the places still to come. 1234567 gets
    // spaces at 4 and then 1, giving "1 234 567". Stopping above 0 keeps a space from leading:
    // 100000 is split at 3 only.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), " ");
    return digits;
}

} // namespace

void LobbyScreen::Build(const ScreenServices& services)
{
    // Copied because the button's handler reads it long after Build has returned.
    services_ = services;
    Engine::SceneObject* screen = Owner();
    Engine::UI::UIRectangle* header = MakeRect("header", screen, {0, 200});
    // Anchored across the top edge, so the width of 0 above means the full width of the screen.
    header->SetAnchors({0, 1}, {1, 1});
    header->SetPivot({0.5f, 1});
    header->SetAnchoredPosition({0, -100});
    MakeLabel("title", header->Owner(), "大厅", 72, {300, 120}, {-360, 20}, Palette::Accent);
    MakeLabel("count", header->Owner(), Grouped(services.rooms->Count()) + " 个房间", 40, {400, 60}, {-300, -60},
              Palette::Dim);
    MakeButton("new room", header->Owner(), "快速加入", {340, 130}, {320, 0}, Palette::Accent, [this] {
        // the first room with a free seat
        for (int i = 0; i < services_.rooms->Count(); ++i)
            if (services_.rooms->At(i).players < services_.rooms->At(i).capacity) {
                // Returns after the first match so that one tap opens one window. If every room is
                // full, the tap does nothing.
                services_.openRoom(services_.rooms->At(i));
                return;
            }
    });

    Engine::UI::UIRectangle* listRect = MakeRect("rooms", screen);
    Stretch(listRect, 40, 300, 40, 320);
    auto* list = listRect->Owner()->AttachComponent<RoomList>();
    list->Build(services);
    list_ = list;
}

} // namespace Quill
