// One frame of the sample game's lobby while its list of 100 000 rooms scrolls (rows recycled and
// refilled as they pass), offscreen at the demo's size (the phone's 1080 x 2400 at a third:
// 360 x 800), beside the same lobby at rest and an empty frame of the same size, all three
// through the same player loop and renderer set-up: the frame's clock tick, input, updates,
// layout and mesh rebuild, and rendering, waited for on the GPU (llvmpipe) each frame.
#include "GameScene.h"
#include "LobbyScreen.h"
#include "QuillUi.h"
#include "RoomCatalogue.h"
#include "RoomList.h"

#include "platform/core/Clock.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/GlesRenderer.h"
#include "platform/services/Device.h"
#include "platform/ui/graphics/UIFrameRenderer.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/scroll/CLoopScrollRect.h"
#include "ui/shell/ViewTree.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr double FrameSeconds = 1.0 / 60;

// A fresh emulated phone shrunk to a third, a player loop on a manual clock and an offscreen
// renderer hooked into its rendering stage; the folder goes when it ends.
class Stage {
public:
    Stage()
    {
        char pattern[] = "/tmp/stagehand-lobby-bench-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        device_ = Engine::Device::CreateEmulated(folder_, Engine::PlatformId::Android);
        device_->SetScreenSize(360, 800);
        device_->SetSafeArea(Engine::Rect(0, 0, 360, 773));
        device_->SetCutOuts({});
        Engine::Device::SetCurrent(device_);
        loop_ = std::make_unique<Engine::PlayerLoop>(clock_);
        ui_ = Engine::UI::UIFrameRenderer::CreateOffscreen(360, 800);
    }
    ~Stage()
    {
        ui_.reset();
        loop_.reset();
        Engine::Device::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // One frame of the player loop, rendered, and the GPU waited for.
    void Frame()
    {
        loop_->StepFrame(FrameSeconds);
        ui_->Renderer().Finish();
    }

private:
    std::string folder_;
    std::shared_ptr<Engine::Device> device_;
    std::shared_ptr<Engine::ManualClock> clock_ = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<Engine::PlayerLoop> loop_;
    std::unique_ptr<Engine::UI::UIFrameRenderer> ui_;
};

// The game's scene with the lobby on the main layer, as the game builds it.
Quill::LobbyScreen* BuildLobby(const std::shared_ptr<Quill::RoomCatalogue>& rooms)
{
    Quill::GameScene scene = Quill::BuildGameScene();
    Engine::UI::UIRectangle* rect = Quill::MakeRect("lobby", scene.tree->GetLayer(ViewTree::mainViewLayer)->Owner());
    Quill::Stretch(rect);
    Quill::ScreenServices services;
    services.rooms = rooms.get();
    auto* lobby = rect->Owner()->AttachComponent<Quill::LobbyScreen>();
    lobby->Build(services);
    return lobby;
}

void EmptyFrame(benchmark::State& state)
{
    Stage stage;
    for (int i = 0; i < 5; ++i) stage.Frame();
    for (auto _ : state) stage.Frame();
}

void LobbyAtRest(benchmark::State& state)
{
    Stage stage;
    auto rooms = std::make_shared<Quill::RoomCatalogue>();
    BuildLobby(rooms);
    for (int i = 0; i < 5; ++i) stage.Frame();
    for (auto _ : state) stage.Frame();
}

void LobbyWhileTheListScrolls(benchmark::State& state)
{
    Stage stage;
    auto rooms = std::make_shared<Quill::RoomCatalogue>();
    Quill::LobbyScreen* lobby = BuildLobby(rooms);
    for (int i = 0; i < 5; ++i) stage.Frame();
    ZK_UIFramework::UI::CLoopScrollRect* list = lobby->List()->List();
    // a steady fling of 45 design units a frame (a row every three or four frames)
    for (auto _ : state) {
        list->SetVelocity({0, 45 * 60});
        stage.Frame();
    }
    state.counters["rows_passed"] = static_cast<double>(list->itemTypeStart);
}

} // namespace

BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(LobbyAtRest)->Unit(benchmark::kMillisecond);
BENCHMARK(LobbyWhileTheListScrolls)->Unit(benchmark::kMillisecond);
