// The scene of the UI shell's suite, as a game builds it: a "Main Camera" with its pipeline data
// (shadows on) looking at a scene canvas of its own, and the UI root: a canvas drawn through the
// child "UICamera" (drawn by the pipeline's feature-less "UI" renderer, over the main camera's
// picture), scaled from a 1080 x 1920 design, with the child "EventSystem" reading a scripted
// source. The layer tree goes on the root last, as it would come alive in a loaded scene. A fresh
// emulated Android phone (notch at the top) is the device, a player loop on a manual clock runs
// the frames, and every log line is kept.
#pragma once

#include "platform/ui/UIFixture.h"

#include "events/MsgUtil.h"
#include "platform/core/Debug.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPipelineData.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/Texture.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/ScreenScaler.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "services/FreshDevice.h"
#include "ui/shell/ViewTree.h"

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ShellTest {

using namespace UITest;
using Engine::Camera;
using Engine::CameraPipelineData;
using Engine::Color;
using Engine::LogType;
using Engine::Rect;
using Engine::UI::Canvas;

inline constexpr int UILayer = 5;
// everything but the UI layer: what the main camera sees at first
inline constexpr int SceneCullingMask = ~(1 << UILayer);
inline const Engine::Vector2 DesignResolution{1080.0f, 1920.0f};

struct LogLine {
    LogType type;
    std::string message;
    bool operator==(const LogLine&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const LogLine& line)
{
    return out << static_cast<int>(line.type) << " " << line.message;
}

class ShellTestBase : public UILoopTest {
protected:
    ServicesTest::FreshDevice device;
    std::shared_ptr<Engine::ScriptedInput> input = std::make_shared<Engine::ScriptedInput>();
    std::vector<LogLine> logs;
    int hook = Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, LogType type) {
        logs.push_back({type, message});
    });

    Camera* mainCamera = nullptr;
    CameraPipelineData* mainCameraData = nullptr;
    Canvas* sceneCanvas = nullptr;
    UIRectangle* root = nullptr;
    Camera* uiCamera = nullptr;
    Engine::UI::ScreenScaler* scaler = nullptr;
    SceneObject* eventSystem = nullptr;
    ViewTree* tree = nullptr;
    // the UI root scaler's design resolution (set before BuildUIRoot)
    Vector2 designResolution = DesignResolution;

    ShellTestBase()
    {
        // a fresh default pipeline (its blur switched off) and no blurred picture left from before
        Engine::RenderPipeline::Use(nullptr);
        Engine::ShaderGlobals::Clear();
        MsgUtil::removeAllEventListener();
    }
    ~ShellTestBase() override
    {
        Engine::Debug::RemoveLogHook(hook);
        MsgUtil::removeAllEventListener();
        Engine::RenderPipeline::Use(nullptr);
        Engine::ShaderGlobals::Clear();
    }

    // Shrinks the phone by a whole factor: screen, safe area and cut-outs alike.
    void ScaleDeviceDown(int factor)
    {
        const float f = static_cast<float>(factor);
        auto shrink = [f](Rect r) { return Rect(r.x / f, r.y / f, r.width / f, r.height / f); };
        device->SetScreenSize(device->ScreenWidth() / factor, device->ScreenHeight() / factor);
        device->SetSafeArea(shrink(device->SafeArea()));
        std::vector<Rect> cutOuts = device->CutOuts();
        for (Rect& cutOut : cutOuts) cutOut = shrink(cutOut);
        device->SetCutOuts(cutOuts);
    }

    // The main camera: one world unit per screen pixel, seeing everything but the UI layer.
    void BuildMainCamera()
    {
        SceneObject* object = SceneObject::Create("Main Camera");
        mainCamera = object->AttachComponent<Camera>();
        mainCamera->SetOrthographic(true);
        mainCamera->SetOrthographicSize(device->ScreenHeight() * 0.5f);
        mainCamera->SetPosition({0, 0, -10});
        mainCamera->SetDepth(-1);
        mainCamera->SetCullingMask(SceneCullingMask);
        mainCamera->SetBackgroundColor({0.1f, 0.1f, 0.1f, 1});
        mainCameraData = object->AttachComponent<CameraPipelineData>();
    }

    // What the main camera shows: a canvas of its own with a picture of sharp coloured cells over
    // the whole screen (10 px cells of point-filtered texels), on the default engine layer.
    void BuildScenePicture()
    {
        UIRectangle* rect = MakeRect("Scene");
        sceneCanvas = rect->Owner()->AttachComponent<Canvas>();
        sceneCanvas->SetRenderMode(Engine::UI::RenderMode::ThroughCamera);
        sceneCanvas->SetWorldCamera(mainCamera);
        sceneCanvas->SetPlaneDistance(50);
        const int columns = device->ScreenWidth() / 10, rows = device->ScreenHeight() / 10;
        auto texture = Engine::Texture::Create(columns, rows, Engine::TextureFormat::RGBA32, false, "scene");
        std::vector<Engine::Color32> texels(static_cast<std::size_t>(columns) * rows);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                const bool light = (x + y) % 2 == 0;
                texels[static_cast<std::size_t>(y) * columns + x] =
                    light ? Engine::Color32(static_cast<uint8_t>(150 + (x * 37) % 100),
                                            static_cast<uint8_t>(150 + (y * 23) % 100), 90, 255)
                          : Engine::Color32(20, static_cast<uint8_t>(30 + (x * 11) % 60),
                                            static_cast<uint8_t>(60 + (y * 7) % 120), 255);
            }
        texture->WriteBlock(0, 0, columns, rows, texels);
        texture->SetFilter(Engine::TextureFilter::Point);
        texture->Apply();
        UIRectangle* pictureRect = MakeRect("picture", rect);
        pictureRect->SetAnchors({0, 0}, {1, 1});
        pictureRect->SetSizeDelta({0, 0});
        pictureRect->Owner()->AttachComponent<Engine::UI::RawImage>()->SetTexture(texture);
    }

    // The UI root with its UI camera and event system, without the layer tree yet.
    void BuildUIRoot()
    {
        root = MakeRect("UIRoot");
        root->Owner()->SetLayer(UILayer);
        auto* canvas = root->Owner()->AttachComponent<Canvas>();
        scaler = root->Owner()->AttachComponent<Engine::UI::ScreenScaler>();
        scaler->SetScaleMode(Engine::UI::ScaleMode::FromReferenceResolution);
        scaler->SetReferenceResolution(designResolution);

        SceneObject* cameraObject = SceneObject::Create("UICamera", root->Owner());
        cameraObject->SetLayer(UILayer);
        uiCamera = cameraObject->AttachComponent<Camera>();
        uiCamera->SetOrthographic(true);
        uiCamera->SetOrthographicSize(device->ScreenHeight() * 0.5f);
        uiCamera->SetClearFlags(Engine::CameraClearFlags::DepthOnly);
        uiCamera->SetCullingMask(1 << UILayer);
        uiCamera->SetDepth(1);
        // the UI is drawn by the renderer without features: the blur is of the scene alone
        cameraObject->AttachComponent<CameraPipelineData>()->SetRendererIndex(1);
        // The canvas lies plane-distance in front of its camera, and this camera moves with the
        // canvas: it sits that far behind the canvas in the canvas's own units, where following
        // the camera leaves the canvas where it is.
        const Vector2 screen(static_cast<float>(device->ScreenWidth()), static_cast<float>(device->ScreenHeight()));
        const float unit = 2.0f * uiCamera->OrthographicSize() / screen.y * scaler->ScaleFor(screen);
        cameraObject->GetTransform()->SetLocalPosition({0, 0, -canvas->PlaneDistance() / unit});
        canvas->SetRenderMode(Engine::UI::RenderMode::ThroughCamera);
        canvas->SetWorldCamera(uiCamera);

        eventSystem = UIRectangle::CreateObject("EventSystem", root->Owner());
        eventSystem->AttachComponent<Engine::UI::EventSystem>()->SetInputSource(input);
    }

    // The whole scene, the layer tree last.
    void BuildScene()
    {
        BuildMainCamera();
        BuildScenePicture();
        BuildUIRoot();
        tree = root->Owner()->AttachComponent<ViewTree>();
    }

    // A UI object of the size on a layer, centred at a point given from the layer's centre in
    // design units, with a plain image of the colour.
    Engine::UI::Image* MakeWindow(ViewTreeLayer layer, const std::string& name, Vector2 centre, Vector2 size,
                                  Color color)
    {
        UIRectangle* rect = MakeRect(name, tree->GetLayer(layer)->Owner());
        rect->Owner()->SetLayer(UILayer);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        auto* image = rect->Owner()->AttachComponent<Engine::UI::Image>();
        image->SetColor(color);
        return image;
    }

    // The log lines of a type, in order.
    std::vector<std::string> Lines(LogType type) const
    {
        std::vector<std::string> found;
        for (const LogLine& line : logs)
            if (line.type == type) found.push_back(line.message);
        return found;
    }

    // A click: press and release at a screen point in two frames.
    void Click(Vector2 point)
    {
        input->Press(point);
        Frame();
        input->Release();
        Frame();
    }
};

} // namespace ShellTest
