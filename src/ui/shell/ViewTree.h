// The root of the game's UI: one component on the UI root object (the one with the canvas and its
// scaler, whose children are "UICamera" and "EventSystem"). It owns the seven stacked layers, made
// on first request, each a full-size object with a canvas of its own sort order and a ray caster;
// one modal mask per layer, made on first use as the first child of its layer, so that it lies
// behind the layer's windows and above everything below; the screen lock, which is the loading
// layer's mask held for as long as any reason holds it; and the cameras: the UI camera and the
// main scene camera, whose culling mask and shadows it changes and restores.
//
// When the render pipeline in use has a "KawaseBlur" feature, the masks blur the scene: the
// feature is switched on with the first mask shown and off once none is shown, the mask's 75 %
// black draws over the blurred picture (material "UnlitBlur"), and the main camera renders no
// shadows meanwhile. The UI camera must be drawn by a renderer without the blur (its pipeline data
// names the pipeline's feature-less "UI" renderer), or the blur would take in the UI and the mask.
//
// A click on any mask raises "ON_CLICK_TIPMASK" on the message bus (MsgUtil) with the mask's
// ViewTreeLayer; the tips layer's mask is invisible (Empty4Raycast) and is there for this.
//
// Main thread only. Layers and masks live as long as the UI root; masks are shown and hidden by
// activation, never destroyed.
#pragma once

#include "platform/core/Object.h"
#include "platform/ui/controls/ClickListener.h"
#include "ui/shell/ViewTreeLayer.h"
#include "ui/widgets/SceneSingleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Engine {
class Camera;
class CameraPipelineData;
class RendererFeature;
class SceneObject;
class Transform;
struct Vector2;
} // namespace Engine

class ViewTree : public SceneSingleton<ViewTree> {
    ENGINE_COMPONENT(ViewTree, "ViewTree")
public:
    ViewTree() = default;
    // A tree whose main camera is set in the scene; without one it takes the camera on "Main Camera".
    explicit ViewTree(Engine::Camera* mainCamera);
    // A copy has the settings and references (pointed into the copied tree); its own set-up runs
    // when it is made.
    ViewTree(const ViewTree&) = default;

    // --- the layers as plain numbers
    static constexpr std::int32_t mainViewLayer = 0;
    static constexpr std::int32_t firstLayer = 1;
    static constexpr std::int32_t secondLayer = 2;
    static constexpr std::int32_t thirdLayer = 3;
    static constexpr std::int32_t guideLayer = 4;
    static constexpr std::int32_t loadingLayer = 5;
    static constexpr std::int32_t tipsLayer = 6;

    // --- carried for the game module
    bool isGm = true;
    Engine::Ref<Engine::SceneObject> TestTimelineNode;
    Engine::Ref<Engine::SceneObject> mapClick;

    // --- read at set-up
    // Whether the main camera rendered shadows at set-up (what hiding the last mask restores).
    bool ShadowOn = true;
    // The main camera's culling mask at set-up (what ResetCameraMask restores).
    std::int32_t DefaultCullingMask = -1;
    // Screen width over the reference width of the screen scaler on the UI root (1 without one).
    float screenScale = 1.0f;

    // --- cameras
    // The camera of the child "UICamera", or null.
    Engine::Camera* UICamera() const;
    // The main scene camera, or null.
    Engine::Camera* MainCamera() const;
    // The main camera's pipeline settings, or null when it has none.
    Engine::CameraPipelineData* MainCameraData() const;
    // The blur feature that the masks switch, or null when the pipeline had none at set-up.
    Engine::RendererFeature* BlurFeature() const { return _BlurFeature.get(); }

    // --- layers
    // The layer's transform for 0 to 6 (made on first request); otherwise logs the error
    // "找不到UI层" and returns null.
    Engine::Transform* GetLayer(std::int32_t layer);
    // The layer's transform, made on first request as a child that fills the UI root, on engine
    // layer 5, with a canvas that overrides the sort order (layer x 1000) and a ray caster. Only
    // the seven layers are meant; the markers are not checked here.
    Engine::Transform* GetLayer(ViewTreeLayer layer);
    // The sort order of a layer's canvas: layer x 1000.
    static std::int32_t GetLayerOrder(std::int32_t layer) { return layer * 1000; }
    // Sets the sort order of the guide layer's canvas (one with sort override is added when the
    // layer has none).
    void SetGuideLayerOrder(std::int32_t order);

    // --- masks
    // SetMask of the layer for 0 to 6; otherwise logs the error "找不到UI层".
    void SetMask(std::int32_t layer, bool active);
    // Shows the layer's mask (made on first use, moved to be the layer's first child) and switches
    // the blur on and the main camera's shadows off; or hides it, and once no mask is shown
    // switches the blur off and gives the main camera its shadows back.
    void SetMask(ViewTreeLayer layer, bool active);
    // Every mask's click: raises "ON_CLICK_TIPMASK" with the layer of each mask that is the clicked
    // object (the list's first element).
    void OnTipsMaskClick(const Engine::UI::ClickArguments& list);

    // --- the screen lock
    // Locks for a reason (the loading layer's mask shows; a reason already held changes nothing)
    // or unlocks it (the mask hides once no reason is held, also after an unknown reason).
    void LockScreen(bool isLock, const std::string& way);
    // True while the reason holds the lock.
    bool IsLockedFor(const std::string& way) const { return lockDic.contains(way); }

    // --- the main camera
    // Gives the main camera its culling mask from set-up back.
    void ResetCameraMask();
    // Sets the main camera's culling mask.
    void SetCameraMask(std::int32_t cullMask);
    // Deactivates the main camera's object and the UI root's child "EventSystem"; logs
    // "隐藏主场景相机和EventSystem".
    void HideMainCameraForBattle();
    // Activates both again; logs "显示主场景相机和EventSystem".
    void ShowMainCameraForBattle();

    // The device's screen size in pixels.
    static Engine::Vector2 screenSize();

    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

protected:
    // The set-up: cameras, the blur feature, shadows and culling mask, the screen scale, and a log
    // line for each display cut-out.
    void OnCreate() override;

private:
    Engine::SceneObject* MakeMask(ViewTreeLayer layer);
    bool AnyMaskShown() const;
    // The UI root's child "EventSystem", or null.
    Engine::SceneObject* EventSystemObject() const;

    Engine::Ref<Engine::Camera> _uiCamera;
    Engine::Ref<Engine::Camera> _mainCamera;
    std::map<ViewTreeLayer, Engine::Ref<Engine::Transform>> _dicLayer;
    std::map<ViewTreeLayer, Engine::Ref<Engine::SceneObject>> _dicMask;
    // shared with the pipeline, so that a pipeline put out of use leaves no dangling feature
    std::shared_ptr<Engine::RendererFeature> _BlurFeature;
    Engine::Ref<Engine::CameraPipelineData> _MainCameraData;
    std::map<std::string, bool> lockDic;
};
