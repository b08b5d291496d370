// The layer tree: set-up, layers, masks and the blur, the screen lock and the cameras.
#include "ui/shell/ViewTree.h"

#include "events/MsgUtil.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPipelineData.h"
#include "platform/render/Material.h"
#include "platform/render/PackagedMaterials.h"
#include "platform/render/PipelineRenderer.h"
#include "platform/render/RenderPipeline.h"
#include "platform/services/Device.h"
#include "platform/ui/events/CanvasRayCaster.h"
#include "platform/ui/graphics/CanvasRenderer.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/ScreenScaler.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/shell/Empty4Raycast.h"

#include <any>
#include <charconv>
#include <vector>

// the plug-in module ("Stagehand"), where names without a namespace are looked up after the game
// module's
ENGINE_REGISTER_COMPONENT("Stagehand", ViewTree);

using Engine::Camera;
using Engine::CameraPipelineData;
using Engine::SceneObject;
using Engine::Transform;
using Engine::UI::UIRectangle;

namespace {

// the engine layer of everything the UI cameras draw
constexpr int UILayer = 5;
const char* const NoSuchLayer = "找不到UI层";

// Both ends are included. This guards the casts from a plain number to ViewTreeLayer; the
// overloads that take the enum do not test it again.
bool IsLayerNumber(std::int32_t layer) { return layer >= ViewTree::mainViewLayer && layer <= ViewTree::tipsLayer; }

// A float as its shortest text that reads back as the same float ("0.33333334", "1.44", "1").
std::string FloatText(float value)
{
    // The shortest form of a float needs far fewer than 32 characters, so the error code is not
    // looked at. to_chars writes no terminating zero, hence the string is built from the two ends.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Stretches a UI rectangle over its parent: anchors at the corners, centred pivot, no offsets.
void FillParent(UIRectangle& rect)
{
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

// A new object with a UI rectangle on the UI layer, filling the parent it is put under without
// keeping its world placement.
SceneObject* MakeFillingChild(const std::string& name, SceneObject* parent)
{
    SceneObject* object = UIRectangle::CreateObject(name);
    object->SetLayer(UILayer);
    object->SetParent(parent, Engine::ParentPlacement::KeepLocal);
    FillParent(*UIRectangle::Of(object));
    return object;
}

} // namespace

// A camera given here takes precedence: OnCreate searches for "Main Camera" by name only when this
// one is null.
ViewTree::ViewTree(Camera* mainCamera) : _mainCamera(mainCamera) {}

// Besides finding the cameras and the blur, this records the state that later calls put back:
// ShadowOn for SetMask and DefaultCullingMask for ResetCameraMask. Both have to be read before
// anything changes the main camera. Each object looked up may be absent; the methods that use it
// test for that.
void ViewTree::OnCreate()
{
    Engine::Debug::Log("ViewTree 创建");
    if (SceneObject* child = Owner()->FindChild("UICamera")) _uiCamera = child->FindComponent<Camera>();
    if (!_mainCamera)
        if (SceneObject* main = SceneObject::Find("Main Camera")) _mainCamera = main->FindComponent<Camera>();
    lockDic.clear();

    // the features are the first renderer's: the one that draws the main camera
    Engine::RenderPipeline& pipeline = Engine::RenderPipeline::InUse();
    // The test comes first because front() on an empty list is undefined.
    if (!pipeline.Renderers().empty())
        for (const auto& feature : pipeline.Renderers().front()->Features())
            if (std::string(feature->TypeName()) == "KawaseBlur") {
                _BlurFeature = feature;
                // The blur starts switched off; SetMask turns it on with the first mask shown.
                _BlurFeature->SetActive(false);
                Engine::Debug::Log("发现KawaseBlur");
                break;
            }

    if (Camera* main = _mainCamera.Get()) {
        if (auto* data = main->Owner()->FindComponent<CameraPipelineData>()) {
            _MainCameraData = data;
            ShadowOn = data->RenderShadows();
        }
        DefaultCullingMask = main->CullingMask();
    }

    const Engine::Device& device = Engine::Device::Current();
    // Only the width counts: a screen 1620 wide with a reference width of 1080 gives 1.5. Without
    // a scaler screenScale keeps the value it had.
    if (auto* scaler = Owner()->FindComponent<Engine::UI::ScreenScaler>())
        screenScale = static_cast<float>(device.ScreenWidth()) / scaler->ReferenceResolution().x;
    Engine::Debug::Log("UI适配缩放比:" + FloatText(screenScale));

    const std::vector<Engine::Rect> cutOuts = device.CutOuts();
    for (std::size_t i = 0; i < cutOuts.size(); ++i)
        Engine::Debug::Log("裁切区域" + std::to_string(i) + ":" + cutOuts[i].ToString());
}

Camera* ViewTree::UICamera() const { return _uiCamera.Get(); }

Camera* ViewTree::MainCamera() const { return _mainCamera.Get(); }

CameraPipelineData* ViewTree::MainCameraData() const { return _MainCameraData.Get(); }

Transform* ViewTree::GetLayer(std::int32_t layer)
{
    if (!IsLayerNumber(layer)) {
        Engine::Debug::LogError(NoSuchLayer);
        return nullptr;
    }
    return GetLayer(static_cast<ViewTreeLayer>(layer));
}

// Layers are made on first request and remembered in _dicLayer. The enum value is taken as it is,
// so callers with a plain number go through the overload above, which can return null.
Transform* ViewTree::GetLayer(ViewTreeLayer layer)
{
    // a layer destroyed from outside is made again rather than handed out as null
    if (auto found = _dicLayer.find(layer); found != _dicLayer.end())
        if (Transform* made = found->second.Get()) return made;

    SceneObject* object = MakeFillingChild(ViewTreeLayerName(layer), Owner());
    auto* canvas = object->FindComponent<Engine::UI::Canvas>();
    if (!canvas) canvas = object->AttachComponent<Engine::UI::Canvas>();
    // With the override on, the layer is sorted by its own order number and not by its place among
    // its siblings, so the sequence in which layers are first requested does not matter.
    canvas->SetSortOverride(true);
    canvas->SetSortOrder(GetLayerOrder(static_cast<std::int32_t>(layer)));
    object->AttachComponent<Engine::UI::CanvasRayCaster>()->SetIgnoreReversedGraphics(true);
    // The assignment adds a new entry or replaces one whose transform has been destroyed.
    _dicLayer[layer] = object->GetTransform();
    return object->GetTransform();
}

// Going through GetLayer creates the guide layer if it does not exist yet. The order lasts as long
// as that layer object: one made again starts with the number from GetLayerOrder.
void ViewTree::SetGuideLayerOrder(std::int32_t order)
{
    SceneObject* layer = GetLayer(ViewTreeLayer::GuideLayer)->Owner();
    auto* canvas = layer->FindComponent<Engine::UI::Canvas>();
    if (!canvas) {
        canvas = layer->AttachComponent<Engine::UI::Canvas>();
        canvas->SetSortOverride(true);
    }
    canvas->SetSortOrder(order);
}

void ViewTree::SetMask(std::int32_t layer, bool active)
{
    if (!IsLayerNumber(layer)) {
        Engine::Debug::LogError(NoSuchLayer);
        return;
    }
    SetMask(static_cast<ViewTreeLayer>(layer), active);
}

// SetMask calls this only when the layer has no living mask. The tips layer gets an invisible
// graphic that just catches clicks; other layers get a black image at 75 per cent opacity, which
// also dims what lies behind.
SceneObject* ViewTree::MakeMask(ViewTreeLayer layer)
{
    SceneObject* mask = MakeFillingChild("mask", GetLayer(layer)->Owner());
    if (layer == ViewTreeLayer::TipsLayer) {
        mask->AttachComponent<Engine::UI::CanvasRenderer>();
        mask->AttachComponent<Empty4Raycast>();
    } else {
        auto* image = mask->AttachComponent<Engine::UI::Image>();
        image->SetColor({0.0f, 0.0f, 0.0f, 0.75f});
        if (_BlurFeature)
            if (auto unlitBlur = Engine::PackagedMaterials::Find("UnlitBlur"))
                image->SetMaterial(std::make_shared<Engine::Material>(*unlitBlur));
    }
    // the click reaches the tree only while it lives
    Engine::Ref<ViewTree> self(this);
    Engine::UI::ClickListener::Get(mask)->SetOnClick(Engine::UI::ClickListener::ClickCallback::Keyed(
        this, "OnTipsMaskClick", [self](const Engine::UI::ClickArguments& list) {
            if (ViewTree* tree = self.Get()) tree->OnTipsMaskClick(list);
        }));
    _dicMask[layer] = mask;
    return mask;
}

void ViewTree::SetMask(ViewTreeLayer layer, bool active)
{
    auto found = _dicMask.find(layer);
    SceneObject* mask = found != _dicMask.end() ? found->second.Get() : nullptr;
    if (active) {
        if (mask) mask->SetActiveSelf(true);
        else mask = MakeMask(layer);
        // Repeated at each showing, because children may have been placed before the mask since
        // then. As first sibling it is drawn behind the layer's other content and leaves clicks on
        // that content alone.
        mask->SetAsFirstSibling();
        if (_BlurFeature) {
            _BlurFeature->SetActive(true);
            if (CameraPipelineData* data = _MainCameraData.Get()) data->SetRenderShadows(false);
        }
        return;
    }
    if (mask) mask->SetActiveSelf(false);
    // The mask is switched off before this test, or it would count itself. With masks on two
    // layers, hiding one keeps the blur and hiding the second ends it. Shadows then return to the
    // setting read in OnCreate, not to one made in between.
    if (_BlurFeature && !AnyMaskShown()) {
        _BlurFeature->SetActive(false);
        if (CameraPipelineData* data = _MainCameraData.Get()) data->SetRenderShadows(ShadowOn);
    }
}

// Looks at each mask's own flag, so a mask inside a hidden layer still counts as shown. Destroyed
// masks are passed over.
bool ViewTree::AnyMaskShown() const
{
    for (const auto& [layer, mask] : _dicMask)
        if (SceneObject* object = mask.Get(); object && object->IsActiveSelf()) return true;
    return false;
}

// Clicks on the masks of all layers arrive here, not just those of the tips layer. The event
// carries the layer as a ViewTreeLayer inside the std::any, so a handler must cast to that type
// and not to an integer.
void ViewTree::OnTipsMaskClick(const Engine::UI::ClickArguments& list)
{
    SceneObject* clicked = Engine::UI::ClickListener::ClickedObject(list);
    if (!clicked) return;
    for (const auto& [layer, mask] : _dicMask)
        if (mask.Get() == clicked) MsgUtil::DispatchEvent("ON_CLICK_TIPMASK", {std::any(layer)});
}

// Each way is one holder of the lock, and the mask goes only when none is left: after locking with
// "a" and "b", unlocking "a" keeps it and unlocking "b" removes it. Locking twice with the same
// way counts once, so a single unlock releases it. Unlocking with an unknown way while nothing is
// locked still hides the loading mask.
void ViewTree::LockScreen(bool isLock, const std::string& way)
{
    if (isLock) {
        if (lockDic.contains(way)) return;
        SetMask(ViewTreeLayer::LoadingLayer, true);
        lockDic[way] = true;
        return;
    }
    lockDic.erase(way);
    if (lockDic.empty()) SetMask(ViewTreeLayer::LoadingLayer, false);
}

void ViewTree::ResetCameraMask()
{
    if (Camera* main = _mainCamera.Get()) main->SetCullingMask(DefaultCullingMask);
}

// The mask stays until the next call or until ResetCameraMask puts back the one read in OnCreate.
void ViewTree::SetCameraMask(std::int32_t cullMask)
{
    if (Camera* main = _mainCamera.Get()) main->SetCullingMask(cullMask);
}

SceneObject* ViewTree::EventSystemObject() const { return Owner()->FindChild("EventSystem"); }

// Must be paired with ShowMainCameraForBattle. While the event system is off, the UI under it gets
// no pointer input. The tree keeps its reference to the camera, so no search by name is needed to
// bring it back.
void ViewTree::HideMainCameraForBattle()
{
    if (Camera* main = _mainCamera.Get()) main->Owner()->SetActiveSelf(false);
    if (SceneObject* events = EventSystemObject()) events->SetActiveSelf(false);
    Engine::Debug::Log("隐藏主场景相机和EventSystem");
}

void ViewTree::ShowMainCameraForBattle()
{
    if (Camera* main = _mainCamera.Get()) main->Owner()->SetActiveSelf(true);
    if (SceneObject* events = EventSystemObject()) events->SetActiveSelf(true);
    Engine::Debug::Log("显示主场景相机和EventSystem");
}

// In pixels, read from the device at each call, so a changed resolution shows at once.
Engine::Vector2 ViewTree::screenSize()
{
    const Engine::Device& device = Engine::Device::Current();
    return {static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
}

// The map entries are taken by reference, so the visitor works on the stored references and not on
// copies. _BlurFeature is left out: it belongs to the render pipeline and not to the object tree.
void ViewTree::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    visitor(TestTimelineNode);
    visitor(mapClick);
    visitor(_uiCamera);
    visitor(_mainCamera);
    for (auto& [layer, transform] : _dicLayer) visitor(transform);
    for (auto& [layer, mask] : _dicMask) visitor(mask);
    visitor(_MainCameraData);
}
