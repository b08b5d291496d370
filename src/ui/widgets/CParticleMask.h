// Confines the particles of an effect inside a recycling list to the list's mask: the particle
// renderer's material gets the mask's world rectangle as "_ClipRect" (xMin, yMin, xMax, yMax)
// with "_UseClipRect" 1, set on creation and again whenever the list's position changes, so the
// particle shader drops what leaves the list's view. It needs a particle system (with its
// renderer) on its object, and a rectangular mask and the nearest CLoopScrollRect among its
// parents; what is missing is simply not used. Main thread only; the mask and the list are scene objects it only
// refers to, the material is the renderer's own instance.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"

#include <memory>

namespace Engine {
class Material;
} // namespace Engine

namespace Engine::UI {
class RectMask;
} // namespace Engine::UI

namespace ZK_UIFramework::UI {
class CLoopScrollRect;
} // namespace ZK_UIFramework::UI

class CParticleMask : public Engine::Component {
    ENGINE_COMPONENT(CParticleMask, "CParticleMask")
public:
    CParticleMask() = default;
    // A copy finds its own material, mask and list when it is created.
    CParticleMask(const CParticleMask& other) : Component(other) {}

    // The nearest rectangular mask on this object or above it, or null.
    Engine::UI::RectMask* Mask() const { return mask.Get(); }
    // The particle renderer's own material that is clipped, or null.
    Engine::Material* Material() const { return mt.get(); }

protected:
    // Takes the material, the mask and the list, listens to the list's position and clips once.
    void OnCreate() override;
    // Stops listening to the list, which may outlive this effect.
    void OnDestroy() override;

private:
    // Sets the mask's world rectangle on the material.
    void setClip();
    // The list's value-changed listener.
    void OnListMoved(Engine::Vector2 normalizedPosition);

    Engine::Ref<Engine::UI::RectMask> mask;
    std::shared_ptr<Engine::Material> mt; // the renderer's own instance, shared with it
    Engine::Ref<ZK_UIFramework::UI::CLoopScrollRect> list;
};
