// A renderer feature: a step that a pipeline renderer runs in every camera's frame while the
// feature is on, at a chosen point of that frame (after opaque or transparent objects, ...).
// Features are found by their type name ("KawaseBlur") and switched on and off by name.
#pragma once

#include <string>

namespace Engine {

class Camera;
class GlesRenderer;
class RenderPipeline;
class RenderTarget;

// Points in a camera's frame, in order. A feature runs before the opaque objects when its point
// is below AfterOpaque, between opaque and transparent objects when it is below
// AfterTransparent, and after the transparent objects otherwise.
namespace FramePoint {
inline constexpr int BeforeOpaque = 250;
inline constexpr int AfterOpaque = 300;
inline constexpr int BeforeTransparent = 450;
inline constexpr int AfterTransparent = 500;
inline constexpr int AfterAll = 1000;
} // namespace FramePoint

// What a feature works with in one camera's frame.
struct CameraFrame {
    RenderPipeline& pipeline;
    GlesRenderer& renderer;
    Camera& camera;
    RenderTarget& colorTarget; // what this camera (and the cameras before it) drew so far
};

class RendererFeature {
public:
    explicit RendererFeature(std::string name) : name_(std::move(name)) {}
    virtual ~RendererFeature() = default;
    RendererFeature(const RendererFeature&) = delete;
    RendererFeature& operator=(const RendererFeature&) = delete;

    // The feature's type name, by which it is found ("KawaseBlur").
    virtual const char* TypeName() const = 0;
    // The point in the camera's frame at which it runs (see FramePoint).
    virtual int Point() const = 0;
    // Runs once in a camera's frame while the feature is on.
    virtual void Run(CameraFrame& frame) = 0;

    // The name it was given in the pipeline.
    const std::string& Name() const { return name_; }
    // True while it runs in every camera's frame.
    bool IsActive() const { return active_; }
    // Switches it on or off.
    void SetActive(bool active) { active_ = active; }

private:
    std::string name_;
    bool active_ = true;
};

} // namespace Engine
