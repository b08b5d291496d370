// The graphic ray caster: put on a canvas, it lets the event system's pointers hit the graphics
// of that canvas's tree (except those below a nested canvas with a caster of its own). A graphic
// is hit when it is enabled on an active object, is a ray-cast target, and the point's ray meets
// its rectangle inside the clip rectangle of the masks around it (Graphic::IsHitBy). With
// reversed graphics ignored (the default), a graphic turned away from the camera (for an overlay
// canvas: from the screen) is not hit. Nothing blocks the ray: there are no blocking objects in
// this engine's UI.
//
// The top-most hit is the one drawn last, as the canvases' drawing order has it (see
// CanvasGraphics.h): higher canvas sort order first, then the later place in drawing order.
// Casts take that order as its last walk left it (the end of the last rebuild pass, or the last
// frame built): what the user saw. Where things are is read as it is now; a graphic or canvas
// that has gone since, or was switched off, is not hit; one that came since is hit once the
// next pass has walked it.
//
// Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/events/UIEvents.h"

#include <vector>

namespace Engine::UI {

class Canvas;

class CanvasRayCaster final : public Component {
    ENGINE_COMPONENT(CanvasRayCaster, "Engine.UI.CanvasRayCaster")
public:
    CanvasRayCaster() = default;
    CanvasRayCaster(const CanvasRayCaster& other) = default;

    // The casters enabled on active objects, in the order they were enabled.
    static const std::vector<CanvasRayCaster*>& EnabledCasters();
    // True when hit a was drawn above hit b (an invalid hit is below everything).
    static bool DrawsAbove(const RaycastHit& a, const RaycastHit& b);
    // The top-most hit under the screen point over every enabled caster (invalid when none).
    static RaycastHit TopHit(Vector2 screenPoint);
    // Every hit under the screen point over every enabled caster, the top-most first.
    static std::vector<RaycastHit> AllHits(Vector2 screenPoint);

    // Whether graphics turned away from the camera are passed over (default true).
    bool IgnoresReversedGraphics() const { return ignoreReversedGraphics_; }
    // Passes over reversed graphics, or hits them too.
    void SetIgnoreReversedGraphics(bool ignore) { ignoreReversedGraphics_ = ignore; }

    // The canvas it casts against: the nearest enabled one on its object or above, or null.
    Canvas* GetCanvas() const;
    // The camera that draws that canvas, or null for an overlay.
    Camera* EventCamera() const;
    // Appends this caster's hits under the screen point, the top-most first.
    void Cast(Vector2 screenPoint, std::vector<RaycastHit>& hits) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Calls visit(hit) for the hits under the point, top-most first, of one caster (or of every
    // caster when only is null), until visit returns false.
    template <class Visit>
    static void VisitHits(Vector2 screenPoint, const CanvasRayCaster* only, Visit&& visit);

    bool ignoreReversedGraphics_ = true;
};

} // namespace Engine::UI
