// The game's cameras, world backdrop and UI root.
#include "GameScene.h"

#include "QuillUi.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPipelineData.h"
#include "platform/render/Texture.h"
#include "platform/services/Device.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/ScreenScaler.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/shell/ViewTree.h"

#include <cstdint>
#include <vector>

using Engine::Camera;
using Engine::SceneObject;
using Engine::UI::Canvas;
using Engine::UI::UIRectangle;

namespace Quill {

namespace {

// Sets up two cameras that share the screen by layer. The main camera comes first because the
// backdrop canvas is drawn through it, and its mask leaves out UILayer, which is the one layer the
// UI camera draws. Depth -1 against 1 puts the UI after the world, and clearing depth alone keeps
// the world's picture beneath it. The returned struct carries plain pointers into the scene and
// owns nothing.
constexpr int WorldLayer = 0;

// A painted map: fields of a few colours in 16 px blocks with a river across, point-filtered, so
// that the blur behind a modal window has something to soften.
std::shared_ptr<Engine::Texture> PaintMap(int width, int height)
{
    auto texture = Engine::Texture::Create(width, height, Engine::TextureFormat::RGBA32, false, "quill map");
    std::vector<Engine::Color32> texels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Whole-number division makes the value constant within a 16-texel block, and the
            // product of the 48-texel steps breaks up the regular diagonal pattern. The remainder
            // is always a valid index into the five fields. At x 100, y 50 it is (42 + 39 + 2) % 5
            // = 3, the dark green.
            const int field = ((x / 16) * 7 + (y / 16) * 13 + (x / 48) * (y / 48)) % 5;
            static const Engine::Color32 fields[] = {
                {92, 138, 76, 255}, {126, 160, 84, 255}, {168, 150, 96, 255}, {70, 112, 70, 255}, {142, 128, 86, 255}};
            Engine::Color32 c = fields[field];
            // Lines of equal 3x + 2y slant across the map. The nine values below the limit make a
            // band 3 texels wide in a row, and the remainder repeats it about every 70 texels.
            const int river = (x * 3 + y * 2) % 211;
            if (river < 9) c = {62, 110, 168, 255};
            texels[static_cast<std::size_t>(y) * width + x] = c;
        }
    texture->WriteBlock(0, 0, width, height, texels);
    texture->SetFilter(Engine::TextureFilter::Point);
    texture->Apply();
    return texture;
}

Camera* BuildMainCamera(const Engine::Device& device)
{
    SceneObject* object = SceneObject::Create("Main Camera");
    auto* camera = object->AttachComponent<Camera>();
    camera->SetOrthographic(true);
    // The orthographic size is half the visible height, so one world unit equals one screen pixel.
    camera->SetOrthographicSize(device.ScreenHeight() * 0.5f);
    camera->SetPosition({0, 0, -10});
    camera->SetDepth(-1);
    camera->SetCullingMask(~(1 << UILayer));
    camera->SetBackgroundColor(Palette::Ink);
    object->AttachComponent<Engine::CameraPipelineData>();
    return camera;
}

void BuildBackdrop(Camera* mainCamera, const Engine::Device& device)
{
    SceneObject* object = UIRectangle::CreateObject("World");
    object->SetLayer(WorldLayer);
    auto* canvas = object->AttachComponent<Canvas>();
    canvas->SetRenderMode(Engine::UI::RenderMode::ThroughCamera);
    canvas->SetWorldCamera(mainCamera);
    canvas->SetPlaneDistance(50);
    SceneObject* map = UIRectangle::CreateObject("map", object);
    map->SetLayer(WorldLayer);
    UIRectangle* rect = UIRectangle::Of(map);
    // Anchors on opposite corners with a zero size delta make the map fill its canvas at any
    // resolution.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* image = map->AttachComponent<Engine::UI::RawImage>();
    // Half the resolution on each side means a quarter of the texels to paint. A map texel then
    // covers 2 x 2 pixels, so a 16-texel block shows as 32 pixels.
    image->SetTexture(PaintMap(device.ScreenWidth() / 2, device.ScreenHeight() / 2));
    // The map is decoration and must not catch touches.
    image->SetRaycastTarget(false);
}

} // namespace

GameScene BuildGameScene()
{
    const Engine::Device& device = Engine::Device::Current();
    Camera* mainCamera = BuildMainCamera(device);
    BuildBackdrop(mainCamera, device);

    GameScene scene;
    SceneObject* rootObject = UIRectangle::CreateObject("GameUI");
    rootObject->SetLayer(UILayer);
    scene.uiRoot = UIRectangle::Of(rootObject);
    auto* canvas = rootObject->AttachComponent<Canvas>();
    auto* scaler = rootObject->AttachComponent<Engine::UI::ScreenScaler>();
    // The scaler's settings must be in place before ScaleFor is asked for the camera's distance
    // below.
    scaler->SetScaleMode(Engine::UI::ScaleMode::FromReferenceResolution);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0); // by the width: a taller phone shows more of the lists

    SceneObject* cameraObject = SceneObject::Create("UICamera", rootObject);
    cameraObject->SetLayer(UILayer);
    auto* uiCamera = cameraObject->AttachComponent<Camera>();
    uiCamera->SetOrthographic(true);
    uiCamera->SetOrthographicSize(device.ScreenHeight() * 0.5f);
    uiCamera->SetClearFlags(Engine::CameraClearFlags::DepthOnly);
    uiCamera->SetCullingMask(1 << UILayer);
    uiCamera->SetDepth(1);
    // the UI goes through the renderer without features: the modal blur is of the world alone
    cameraObject->AttachComponent<Engine::CameraPipelineData>()->SetRendererIndex(1);
    // the camera sits plane-distance behind the canvas in the canvas's own units, where moving
    // with the canvas leaves the canvas in place
    const Engine::Vector2 screen(static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight()));
    // The first part is world units per pixel, which is 1 here because the size is half the screen
    // height. Times the scaler's factor it gives world units per canvas unit. On a 1440 x 2560
    // screen the factor is 1440 / 1080, about 1.33, so a plane distance of 100 would become a
    // local z of -75.
    const float unit = 2.0f * uiCamera->OrthographicSize() / screen.y * scaler->ScaleFor(screen);
    cameraObject->GetTransform()->SetLocalPosition({0, 0, -canvas->PlaneDistance() / unit});
    // Switched to the camera only after the camera, a child of this same canvas, has its local
    // position.
    canvas->SetRenderMode(Engine::UI::RenderMode::ThroughCamera);
    canvas->SetWorldCamera(uiCamera);

    SceneObject* eventSystem = UIRectangle::CreateObject("EventSystem", rootObject);
    eventSystem->AttachComponent<Engine::UI::EventSystem>();
    // The layer tree goes on last, onto a root that already has its canvas, scaler and camera.
    scene.tree = rootObject->AttachComponent<ViewTree>();
    return scene;
}

} // namespace Quill
