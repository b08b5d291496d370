// Camera matrices, screen conversions and the list of enabled cameras.
#include "platform/render/Camera.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/CameraPipelineData.h"
#include "platform/render/RenderTarget.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// registered in the engine core module, beside the scene graph's own components
ENGINE_REGISTER_COMPONENT("Engine.Core", Camera);
ENGINE_REGISTER_COMPONENT("Engine.Core", CameraPipelineData);

namespace {
// enabled cameras in enabling order (main thread)
std::vector<Camera*>& Enabled()
{
    // The pointers are not owned; an entry is good only because OnDisable takes it out again.
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

void Camera::OnEnable() { Enabled().push_back(this); }

// Erasing keeps the order of the remaining cameras, which the tie rule in EnabledCameras relies
// on.
void Camera::OnDisable() { std::erase(Enabled(), this); }

// Returns a fresh list, so enabling or disabling a camera while walking it does not disturb the
// walk.
std::vector<Camera*> Camera::EnabledCameras()
{
    std::vector<Camera*> cameras;
    for (Camera* camera : Enabled())
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    // Stable, so equal depths stay in enabling order: depths 0, -1, 0 come out as the second,
    // first and third camera.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

// With several matches the one enabled first wins; depth plays no part.
Camera* Camera::MainCamera()
{
    for (Camera* camera : Enabled())
        if (camera->IsActiveAndEnabled() && camera->Owner() && camera->Owner()->Name() == "Main Camera") return camera;
    return nullptr;
}

void Camera::SetOutputSize(int width, int height)
{
    outputWidth_ = width;
    outputHeight_ = height;
}

int Camera::TargetWidth() const { return targetTexture_ ? targetTexture_->Width() : outputWidth_; }

int Camera::TargetHeight() const { return targetTexture_ ? targetTexture_->Height() : outputHeight_; }

// Rounds the edges rather than the width, so that neighbouring viewports meet without a gap or
// overlap: on a 100 pixel target, 0 to 0.333 and 0.333 to 1 share edge 33 and get 33 and 67
// pixels. Parts outside 0..1 are cut off, not shifted in.
PixelRect Camera::PixelViewport() const
{
    const float w = static_cast<float>(std::max(1, TargetWidth())), h = static_cast<float>(std::max(1, TargetHeight()));
    int x0 = Mathf::RoundToInt(Mathf::Clamp01(viewport_.x) * w);
    int y0 = Mathf::RoundToInt(Mathf::Clamp01(viewport_.y) * h);
    int x1 = Mathf::RoundToInt(Mathf::Clamp01(viewport_.XMax()) * w);
    int y1 = Mathf::RoundToInt(Mathf::Clamp01(viewport_.YMax()) * h);
    // The minimum of 1 keeps Aspect and ScreenToWorld from dividing by zero when the viewport is
    // empty.
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

float Camera::Aspect() const
{
    PixelRect pixels = PixelViewport();
    return static_cast<float>(pixels.width) / static_cast<float>(pixels.height);
}

Matrix4x4 Camera::WorldToCamera() const { return Matrix4x4::TRS(position_, rotation_, Vector3::one()).Inverse(); }

// The flip is applied after the move into camera space: a point 5 units ahead has z 5 there and -5
// here.
Matrix4x4 Camera::ViewMatrix() const
{
    // our cameras look along +z, GL's eye space looks down -z
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * WorldToCamera();
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    const float aspect = Aspect();
    if (orthographic_) {
        // The size is half the height, so size 5 at aspect 2 shows -10..10 across and -5..5 up.
        const float h = orthographicSize_, w = orthographicSize_ * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect, near_, far_);
}

Vector3 Camera::WorldToScreen(Vector3 world) const
{
    const Vector3 local = WorldToCamera().MultiplyPoint3x4(world);
    const float aspect = Aspect();
    float ndcX, ndcY;
    if (orthographic_) {
        ndcX = local.x / (orthographicSize_ * aspect);
        ndcY = local.y / orthographicSize_;
    } else {
        // Half the view's height at distance 1. At 90 degrees it is 1, so a point 2 up and 4 ahead
        // gets ndcY 0.5. The division needs a z other than 0, and a negative z mirrors the point.
        const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        ndcX = local.x / (local.z * tanHalf * aspect);
        ndcY = local.y / (local.z * tanHalf);
    }
    const PixelRect pixels = PixelViewport();
    // Maps -1..1 onto the viewport and adds its offset: with x 100 and width 200, ndcX 0.5 lands
    // on pixel 250.
    return {pixels.x + (ndcX + 1.0f) * 0.5f * pixels.width, pixels.y + (ndcY + 1.0f) * 0.5f * pixels.height, local.z};
}

// Undoes WorldToScreen step by step, so both must use the same viewport, aspect and projection
// formulas.
Vector3 Camera::ScreenToWorld(Vector3 screen) const
{
    const PixelRect pixels = PixelViewport();
    const float ndcX = (screen.x - pixels.x) / pixels.width * 2.0f - 1.0f;
    const float ndcY = (screen.y - pixels.y) / pixels.height * 2.0f - 1.0f;
    const float aspect = Aspect();
    Vector3 local;
    if (orthographic_) {
        local = {ndcX * orthographicSize_ * aspect, ndcY * orthographicSize_, screen.z};
    } else {
        const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        // The offsets grow with the distance, so in perspective a screen z of 0 gives the camera's
        // own position for every pixel.
        local = {ndcX * tanHalf * aspect * screen.z, ndcY * tanHalf * screen.z, screen.z};
    }
    return Matrix4x4::TRS(position_, rotation_, Vector3::one()).MultiplyPoint3x4(local);
}

} // namespace Engine
