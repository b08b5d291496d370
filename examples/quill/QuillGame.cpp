// The game's screens on the shell's layers.
#include "QuillGame.h"

#include "EffectsScreen.h"
#include "LobbyScreen.h"
#include "PagesScreen.h"
#include "QuillUi.h"
#include "RoomWindow.h"
#include "SelectorScreen.h"
#include "TextScreen.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/shell/ViewTree.h"
#include "ui/widgets/FPSCounter.h"

namespace Quill {

namespace {

// Ties the screens, the tab bar, the status line and the room window together. Build fills in the
// services first, since the screens are handed them, and ends by showing the lobby once all the
// parts it touches exist. Screens reach back through the openRoom and tell callbacks, which
// capture this object, so it must outlive them. TabNames, screens_ and tabs_ are all indexed by
// ScreenId and must keep its order. A tap on a tab runs Show, which switches the screen objects
// and recolours the tabs.
const char* const TabNames[] = {"大厅", "翻页", "转盘", "文字", "特效"};

// A screen's object: a UI object that fills the layer, hidden until shown.
Engine::SceneObject* MakeScreenObject(const std::string& name, Engine::SceneObject* layer)
{
    Engine::UI::UIRectangle* rect = MakeRect(name, layer);
    Stretch(rect);
    return rect->Owner();
}

} // namespace

void QuillGame::Build(ViewTree* tree)
{
    tree_ = tree;
    rooms_ = std::make_shared<RoomCatalogue>();
    // A plain pointer, also held by copies of the services. It stays valid as long as rooms_ keeps
    // the catalogue alive.
    services_.rooms = rooms_.get();
    // The window is built after the screens, so the reference is tested at the time of the call. A
    // request before then is dropped.
    services_.openRoom = [this](const RoomInfo& room) {
        if (roomWindow_) roomWindow_->Open(room);
    };
    services_.tell = [this](const std::string& line) { Tell(line); };

    Engine::SceneObject* mainLayer = tree->GetLayer(ViewTree::mainViewLayer)->Owner();
    // Sized up front because the slots are filled by ScreenId and not appended.
    screens_.resize(ScreenCount);
    {
        Engine::SceneObject* object = MakeScreenObject("lobby", mainLayer);
        // The services must be complete by now, because the lobby keeps its own copy and would
        // miss a later change.
        object->AttachComponent<LobbyScreen>()->Build(services_);
        screens_[Lobby] = object;
    }
    {
        Engine::SceneObject* object = MakeScreenObject("pages", mainLayer);
        object->AttachComponent<PagesScreen>()->Build(services_);
        screens_[Pages] = object;
    }
    {
        Engine::SceneObject* object = MakeScreenObject("selector", mainLayer);
        object->AttachComponent<SelectorScreen>()->Build(services_);
        screens_[Selector] = object;
    }
    {
        Engine::SceneObject* object = MakeScreenObject("texts", mainLayer);
        object->AttachComponent<TextScreen>()->Build(services_);
        screens_[Texts] = object;
    }
    {
        Engine::SceneObject* object = MakeScreenObject("effects", mainLayer);
        object->AttachComponent<EffectsScreen>()->Build(services_);
        screens_[Effects] = object;
    }

    Engine::UI::UIRectangle* statusRect = MakeRect("status", mainLayer, {0, 80});
    statusRect->SetAnchors({0, 0}, {1, 0});
    statusRect->SetPivot({0.5f, 0});
    // The tab bar is 180 high from the bottom edge, so starting at 200 leaves a gap of 20 above
    // it.
    statusRect->SetAnchoredPosition({0, 200});
    status_ = statusRect->Owner()->AttachComponent<Engine::UI::Text>();
    status_->SetFontSize(38);
    status_->SetAlignment(Engine::TextAlignment::MiddleCenter);
    status_->SetColor(Palette::Paper);
    status_->SetRaycastTarget(false);
    BuildTabBar(mainLayer);

    Engine::SceneObject* firstLayer = tree->GetLayer(ViewTree::firstLayer)->Owner();
    Engine::SceneObject* windowObject = MakeScreenObject("room", firstLayer);
    auto* window = windowObject->AttachComponent<RoomWindow>();
    window->Build(tree, services_);
    // From here on openRoom has a window to open.
    roomWindow_ = window;

    // the frame rate, over everything, at the top right beside the phone's notch
    Engine::SceneObject* tipsLayer = tree->GetLayer(ViewTree::tipsLayer)->Owner();
    Engine::UI::Image* fpsPanel = MakePanel("fps panel", tipsLayer, {230, 64}, {}, {0, 0, 0, 0.55f});
    fpsPanel->SetRaycastTarget(false);
    Engine::UI::UIRectangle* fpsRect = fpsPanel->Rectangle();
    // Anchor and pivot share the top right corner, so the negative offsets below move the panel
    // inwards by 20 and 12.
    fpsRect->SetAnchors({1, 1}, {1, 1});
    fpsRect->SetPivot({1, 1});
    fpsRect->SetAnchoredPosition({-20, -12});
    MakeLabel("fps", fpsPanel->Owner(), "", 42, {230, 64})->Owner()->AttachComponent<FPSCounter>();

    // Runs after the tab bar is built, because it also colours the lobby's tab.
    Show(Lobby);
    Tell("欢迎来到 Quill");
}

void QuillGame::BuildTabBar(Engine::SceneObject* layer)
{
    Engine::UI::UIRectangle* bar = MakeRect("tab bar", layer, {0, 180});
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetAnchoredPosition({0, 0});
    bar->Owner()->AttachComponent<Engine::UI::Image>()->SetColor(Palette::Ink);
    for (int i = 0; i < ScreenCount; ++i) {
        // A separate constant for each pass, captured by value, so each button keeps its own
        // screen and not the loop's last one.
        const auto id = static_cast<ScreenId>(i);
        // Five tabs share the 1080 design width at 216 each: the centres run from -432 through 0
        // to 432, and a width of 200 leaves 16 between them.
        Engine::UI::Button* button = MakeButton(std::string("tab ") + TabNames[i], bar->Owner(), TabNames[i],
                                                {200, 140}, {-432.0f + 216.0f * i, 0}, Palette::Panel,
                                                [this, id] { Show(id); });
        // Appended in loop order, which makes tabs_[i] the tab of screen i, as Show expects.
        tabs_.push_back(button->Owner()->FindComponent<Engine::UI::Image>());
        button->Owner()->FindChild("caption")->FindComponent<Engine::UI::Text>()->SetColor(Palette::Light);
    }
}

void QuillGame::Show(ScreenId screen)
{
    shown_ = screen;
    for (int i = 0; i < ScreenCount; ++i) {
        if (screens_[i]) screens_[i]->SetActiveSelf(i == screen);
        // The size test lets Show work before the tab bar exists, when tabs_ is still empty.
        if (tabs_.size() > static_cast<std::size_t>(i) && tabs_[i])
            tabs_[i]->SetColor(i == screen ? Palette::Blue : Palette::Panel);
    }
}

void QuillGame::Tell(const std::string& line)
{
    // The status line is made after the screens, so a line told while they are being built goes to
    // the log alone.
    if (status_) status_->SetText(line);
    Engine::Debug::Log("Quill: " + line);
}

} // namespace Quill
