// The particle renderer: draws the live particles of the particle system on its object as quads
// that face the camera, with its material (by default the packaged "Particle" material, shared;
// GetMaterial() makes the renderer's own instance, on which "_ClipRect" (xMin, yMin, xMax, yMax
// in world units) and "_UseClipRect" (1: on) confine the particles to a rectangle).
//
// Every frame that a render hook draws, the particles join its draw list through a standing
// draw source (AppendEnabledDrawItems) that this file registers when the library loads: after
// the canvases, for each enabled camera, every enabled renderer on an active object in the order
// they were enabled, after the particles have moved. Since the items come after the canvases'
// items of the same camera, an effect inside a list draws over the list's cells.
//
// The vertices that a draw item points to are the renderer's own: they stay valid until the next
// call for the same camera, or until the renderer is destroyed. Main thread only.
#pragma once

#include "platform/core/Object.h"
#include "platform/render/Renderer.h"
#include "platform/render/UIVertex.h"

#include <span>
#include <vector>

namespace Engine {

class Camera;
class ParticleSystem;
struct DrawList;

class ParticleRenderer : public Renderer {
    ENGINE_COMPONENT(ParticleRenderer, "Engine.ParticleRenderer")
public:
    // A renderer that shares the packaged "Particle" material.
    ParticleRenderer();
    // A copy draws with the same materials and holds no vertices yet.
    ParticleRenderer(const ParticleRenderer& other);

    // The particle system on this object that it draws, or null.
    ParticleSystem* System() const;

    // Builds the quads of the live particles facing the camera (null: facing down the world's
    // +z axis, x to the right and y up, as an unturned camera and a screen canvas see it):
    // four vertices per particle, oldest particle first. The span lives as AppendDrawItems says.
    std::span<const UIVertex> BuildQuads(const Camera* camera = nullptr);

    // The draw entry point for the frame builder: appends what this renderer draws for the
    // camera to the list, one scene item of quads with its material on its object's engine
    // layer, for that camera only (for every camera that sees the layer when camera is null).
    // Appends nothing while the renderer is not enabled on an active object, or when there is
    // no particle system, no live particle or no material. Returns the number of items appended.
    int AppendDrawItems(DrawList& list, const Camera* camera = nullptr);
    // The standing draw source: AppendDrawItems of every enabled renderer for every enabled
    // camera (nothing without a camera, which is what would draw the items).
    static void AppendEnabledDrawItems(DrawList& list);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct CameraQuads {
        Ref<Camera> camera;          // tells when the camera went
        const Camera* key = nullptr; // null: the quads for no particular camera
        std::vector<UIVertex> vertices;
    };
    // The vertex list kept for the camera, made on first use; lists of cameras that went are
    // dropped.
    std::vector<UIVertex>& QuadsFor(const Camera* camera);

    mutable Ref<ParticleSystem> system_;
    std::vector<CameraQuads> quads_;
};

} // namespace Engine
