// The graphic ray caster: put on a canvas, it finds the graphics of that canvas under a screen
// point for the event system. A graphic is hit when it is enabled on an active object, is a
// ray-cast target, was drawn in the last pass or could be (a canvas renderer is not needed),
// and the point's ray meets its rectangle inside the clip rectangle of the masks around it
// (Graphic::IsHitBy). With reversed graphics ignored (the default), a graphic turned away from
// the camera (for an overlay canvas: from the screen) is not hit. Nothing blocks the ray: there
// are no blocking objects in this engine's UI.
//
// A caster hits the graphics of its canvas's tree, except those below a nested canvas that has a
// caster of its own. The top-most hit is the one drawn last: the higher sort order of the canvas
// that draws it (the nearest with sort override, else the root) first, then the later place in
// that canvas's drawing order (hierarchy order, depth first).
//
// Main thread only; casts run in the input stage and read the hierarchy as it is.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/events/UIEvents.h"

#include <vector>

namespace Engine::UI {

class Canvas;

class GraphicRayCaster final : public Component {
    ENGINE_COMPONENT(GraphicRayCaster, "Engine.UI.GraphicRayCaster")
public:
    GraphicRayCaster() = default;
    GraphicRayCaster(const GraphicRayCaster& other) = default;

    // The casters enabled on active objects, in the order they were enabled.
    static const std::vector<GraphicRayCaster*>& EnabledCasters();
    // True when hit a was drawn above hit b (an invalid hit is below everything).
    static bool DrawsAbove(const RaycastHit& a, const RaycastHit& b);

    // Whether graphics turned away from the camera are passed over (default true).
    bool IgnoresReversedGraphics() const { return ignoreReversedGraphics_; }
    // Passes over reversed graphics, or hits them too.
    void SetIgnoreReversedGraphics(bool ignore) { ignoreReversedGraphics_ = ignore; }

    // The canvas it casts against: the nearest enabled one on its object or above, or null.
    Canvas* GetCanvas() const;
    // The camera that draws that canvas, or null for an overlay.
    Camera* EventCamera() const;

    // Appends every hit under the screen point, in no particular order.
    void Cast(Vector2 screenPoint, std::vector<RaycastHit>& hits) const;
    // Replaces best with this caster's top-most hit under the point when that one is drawn above
    // it; true when it did.
    bool CastTop(Vector2 screenPoint, RaycastHit& best) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Visit>
    void VisitTargets(Vector2 screenPoint, Visit&& visit) const;

    bool ignoreReversedGraphics_ = true;
};

} // namespace Engine::UI
