// The camera component: an orthographic or perspective view of the scene into the renderer's
// frame (or a render target of its own), with a culling mask of engine layers, a viewport, a
// depth that orders cameras, clear flags and colour, and the conversions between screen pixels
// and world points. The main camera is the enabled camera on the object named "Main Camera".
//
// Placement: the camera looks along +z of its placement (x right, y up): the world position and
// rotation of its object's transform (a camera not yet on an object keeps its own).
//
// Screen points are in pixels of the camera's target, (0, 0) at its lower-left corner; their z
// is the distance in front of the camera along its forward direction.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/PixelRect.h"

#include <memory>
#include <vector>

namespace Engine {

class RenderTarget;

// What a camera clears before it draws: colour (and depth), depth only (it draws over what the
// cameras before it drew), or nothing.
enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

class Camera final : public Component {
    ENGINE_COMPONENT(Camera, "Engine.Camera")
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    // --- projection
    bool IsOrthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in world units (orthographic).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // The vertical field of view in degrees (perspective).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClip() const { return near_; }
    void SetNearClip(float distance) { near_ = distance; }
    float FarClip() const { return far_; }
    void SetFarClip(float distance) { far_ = distance; }

    // --- what it draws
    // One bit per engine layer (bit k: layer k); -1 sees every layer.
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    // True when the culling mask holds the layer.
    bool SeesLayer(int layer) const
    {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask_) >> layer) & 1u;
    }
    // Cameras draw in ascending depth; later ones draw over earlier ones.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }

    // --- where it draws
    // The part of the target it draws into, in 0..1 of the target (x, y, width, height).
    Rect Viewport() const { return viewport_; }
    void SetViewport(Rect viewport) { viewport_ = viewport; }
    // A render target of its own, or null to draw into the renderer's frame.
    const std::shared_ptr<RenderTarget>& TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTarget> target) { targetTexture_ = std::move(target); }
    // The size of the renderer's frame; the pipeline sets it before the camera draws.
    void SetOutputSize(int width, int height);
    // The target's width and height in pixels (its own target's, else the frame's).
    int TargetWidth() const;
    int TargetHeight() const;
    // The viewport in target pixels (at least 1 x 1).
    PixelRect PixelViewport() const;
    // Width over height of the pixel viewport.
    float Aspect() const;

    // --- placement (see the header comment)
    // The world position of the camera's object.
    Vector3 Position() const;
    // Moves the camera's object to a world position.
    void SetPosition(Vector3 position);
    // The world rotation of the camera's object.
    Quaternion Rotation() const;
    // Turns the camera's object to a world rotation.
    void SetRotation(Quaternion rotation);
    // The direction it looks in, in world space.
    Vector3 Forward() const { return Rotation() * Vector3::forward(); }

    // --- matrices
    // World to the camera's own space (x right, y up, z forward).
    Matrix4x4 WorldToCamera() const;
    // World to GL's eye space (looking down -z): what the projection expects.
    Matrix4x4 ViewMatrix() const;
    // The camera's projection into GL's clip cube.
    Matrix4x4 ProjectionMatrix() const;
    // Projection times view: world points to clip space.
    Matrix4x4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // --- conversions
    // The screen point of a world point: pixels of the target and the distance in front.
    Vector3 WorldToScreen(Vector3 world) const;
    // The world point at a screen point's pixels and distance in front.
    Vector3 ScreenToWorld(Vector3 screen) const;

    // --- the cameras of the scene
    // The enabled camera on the active object named "Main Camera", or null.
    static Camera* MainCamera();
    // Every enabled camera on an active object, in ascending depth (ties in enabling order).
    static std::vector<Camera*> EnabledCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    int cullingMask_ = -1;
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color background_{0.0f, 0.0f, 0.0f, 1.0f};
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTarget> targetTexture_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    Vector3 position_;
    Quaternion rotation_;
};

} // namespace Engine
