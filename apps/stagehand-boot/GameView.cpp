// The host's view of the running game: renderer, draw sources and input hand-over.
#include "GameView.h"

#include "platform/core/SceneQuery.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/DesktopDisplay.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameRenderHook.h"
#include "platform/render/GlesRenderer.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/TextMesh.h"

namespace {

// Every live particle renderer, once for each enabled camera that sees its layer, after the
// canvases: effects draw over the UI of their camera.
void AppendParticles(Engine::DrawList& list)
{
    const std::vector<Engine::Camera*> cameras = Engine::Camera::EnabledCameras();
    for (Engine::ParticleRenderer* particles : Engine::FindAllComponents<Engine::ParticleRenderer>())
        for (const Engine::Camera* camera : cameras)
            if (camera->SeesLayer(particles->Owner()->Layer())) particles->AppendDrawItems(list, camera);
}

} // namespace

GameView::GameView(bool window, int screenWidth, int screenHeight, std::shared_ptr<Engine::ScriptedInput> script)
    : script_(std::move(script))
{
    renderer_ = window ? Engine::UI::UIFrameRenderer::CreateWindow("Stagehand: Quill", screenWidth, screenHeight)
                       : Engine::UI::UIFrameRenderer::CreateOffscreen(screenWidth, screenHeight);
    textMeshSource_ = renderer_->Hook().AddDrawSource(&Engine::UI::TextMesh::AppendDrawItems);
    particleSource_ = renderer_->Hook().AddDrawSource(&AppendParticles);
    if (window) {
        const Engine::Vector2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
        windowInput_ = std::make_shared<Engine::SdlWindowInput>(screen, screen);
    }
    if (script_) gameInput_ = script_;
    else gameInput_ = windowInput_;
}

GameView::~GameView()
{
    if (auto* system = Engine::UI::EventSystem::Current(); system && system->InputSource() == gameInput_.get())
        system->SetInputSource(nullptr);
    renderer_->Hook().RemoveDrawSource(particleSource_);
    renderer_->Hook().RemoveDrawSource(textMeshSource_);
}

void GameView::BeforeFrame()
{
    if (windowInput_ && gameInput_ != windowInput_) windowInput_->ReadFrame(); // only for the close
    Engine::UI::EventSystem* system = Engine::UI::EventSystem::Current();
    if (system && gameInput_ && system->InputSource() != gameInput_.get()) system->SetInputSource(gameInput_);
}

void GameView::AfterFrame()
{
    if (!windowInput_) renderer_->Renderer().Finish();
}

bool GameView::QuitRequested() const { return windowInput_ && windowInput_->QuitRequested(); }

void GameView::ShowLastFrameAgain()
{
    if (windowInput_) windowInput_->ReadFrame();
    renderer_->Renderer().Present();
}

void GameView::WriteLastFrame(const std::string& pngPath) { renderer_->CaptureFrame(pngPath); }

void GameView::WindowPosition(int& left, int& top) const
{
    Engine::WindowTopLeft(renderer_->Renderer().Window(), left, top);
}
