// The host's view of the running game: renderer, draw sources and input hand-over.
#include "GameView.h"

#include "platform/render/DesktopDisplay.h"
#include "platform/render/FrameRenderHook.h"
#include "platform/render/GlesRenderer.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/TextMesh.h"

GameView::GameView(bool window, int screenWidth, int screenHeight, std::shared_ptr<Engine::ScriptedInput> script)
    : script_(std::move(script))
{
    renderer_ = window ? Engine::UI::UIFrameRenderer::CreateWindow("Stagehand: Quill", screenWidth, screenHeight)
                       : Engine::UI::UIFrameRenderer::CreateOffscreen(screenWidth, screenHeight);
    // The returned number is kept because the destructor needs it to take the source out again.
    textMeshSource_ = renderer_->Hook().AddDrawSource(&Engine::UI::TextMesh::AppendDrawItems);
    if (window) {
        const Engine::Vector2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
        windowInput_ = std::make_shared<Engine::SdlWindowInput>(screen, screen);
    }
    // A script takes precedence over the window's mouse. Offscreen without a script gameInput_
    // stays null, and BeforeFrame then leaves the event system alone.
    if (script_) gameInput_ = script_;
    else gameInput_ = windowInput_;
}

GameView::~GameView()
{
    // The event system belongs to the game, so it is detached only while it still holds this
    // view's source; one set by someone else stays.
    if (auto* system = Engine::UI::EventSystem::Current(); system && system->InputSource() == gameInput_.get())
        system->SetInputSource(nullptr);
    renderer_->Hook().RemoveDrawSource(textMeshSource_);
}

void GameView::BeforeFrame()
{
    // When the window itself is the game's input, reading it is left to the event system that
    // received it.
    if (windowInput_ && gameInput_ != windowInput_) windowInput_->ReadFrame(); // only for the close
    Engine::UI::EventSystem* system = Engine::UI::EventSystem::Current();
    // Compared before every frame because the game may create its event system late or replace it;
    // a new one gets the source before its next frame.
    if (system && gameInput_ && system->InputSource() != gameInput_.get()) system->SetInputSource(gameInput_);
}

void GameView::AfterFrame()
{
    if (!windowInput_) renderer_->Renderer().Finish();
}

// Offscreen there is no window input, so the answer is always false.
bool GameView::QuitRequested() const { return windowInput_ && windowInput_->QuitRequested(); }

void GameView::ShowLastFrameAgain()
{
    // BeforeFrame does not run while the last frame is held, so the events are read here.
    if (windowInput_) windowInput_->ReadFrame();
    renderer_->Renderer().Present();
}

void GameView::WriteLastFrame(const std::string& pngPath) { renderer_->CaptureFrame(pngPath); }

void GameView::WindowPosition(int& left, int& top) const
{
    Engine::WindowTopLeft(renderer_->Renderer().Window(), left, top);
}
