// The colour of an object's materials, from `from` to `to`: every collected material gets the
// value as its main colour ("_Color") and as "_TintColor", in the order they were collected. The
// factor is clamped to 0..1.
//
// The materials are collected once, on the first read or write of the value, and appended to
// any added by hand: the renderer on the object gives its shared materials (`shadred`) or its own
// instances of them; an object without a renderer gives, when `includeChild` is set, the own
// instances of every renderer in its children, in hierarchy order (active children only).
// Renderers attached or changed later are not seen. Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/tween/Tweener.h"

#include <memory>
#include <vector>

namespace Engine {
class ColorTween;
class Material;
} // namespace Engine

class TweenMaterialColor : public Engine::Tweener {
    ENGINE_COMPONENT(TweenMaterialColor, "TweenMaterialColor")
public:
    Engine::Color from = Engine::Color::white();
    Engine::Color to = Engine::Color::white();
    // Colours the renderer's shared materials (seen by every renderer that shares them) rather
    // than its own instances.
    bool shadred = true;
    // Without a renderer on the object, colours the renderers of its children.
    bool includeChild = false;

    TweenMaterialColor() = default;
    // A copy has the settings; it collects the materials of its own renderers.
    TweenMaterialColor(const TweenMaterialColor& other);

    // The main colour of the first collected material, or (0, 0, 0, 1) when none was collected.
    Engine::Color Value();
    // Sets the main colour and "_TintColor" of every collected material, in order.
    void SetValue(Engine::Color color);
    // The same as Value.
    Engine::Color GetColor() { return Value(); }
    // The same as SetValue.
    void SetColor(Engine::Color color) { SetValue(color); }
    // Appends a material to those that receive the colour (null is ignored).
    void AddMaterial(std::shared_ptr<Engine::Material> mat);
    // The materials that receive the colour, collecting them first when that has not happened.
    const std::vector<std::shared_ptr<Engine::Material>>& Materials();

    // from = the current colour.
    void SetStartToCurrentValue() override { from = Value(); }
    // to = the current colour.
    void SetEndToCurrentValue() override { to = Value(); }
    // The current colour becomes from.
    void SetCurrentValueToStart() { SetValue(from); }
    // The current colour becomes to.
    void SetCurrentValueToEnd() { SetValue(to); }

    // Starts the base's colour tween on the object (which colours its graphic, not its materials)
    // from the current colour to the colour and returns it; a duration of 0 or less sets the
    // colour at once and leaves that tween disabled. Null for no object.
    static Engine::ColorTween* Begin(Engine::SceneObject* go, float duration, Engine::Color color);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    void CollectMaterials();

    bool mCached = false;
    std::vector<std::shared_ptr<Engine::Material>> mMats;
};
