// The material colour tween: collecting the materials and colouring them.
#include "ui/tweens/TweenMaterialColor.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/ColorTween.h"

// Writes one blended colour to a list of materials on each tween step. Reading or writing the
// value first runs CollectMaterials, which fills mMats a single time; SetValue then walks that
// list, while Value reads its first entry alone.
ENGINE_REGISTER_COMPONENT("Stagehand", TweenMaterialColor);

TweenMaterialColor::TweenMaterialColor(const TweenMaterialColor& other)
    : Tweener(other), from(other.from), to(other.to), shadred(other.shadred), includeChild(other.includeChild)
{
}

void TweenMaterialColor::CollectMaterials()
{
    // Without an owner the flag stays unset, so a later call can still collect.
    if (mCached || !Owner()) return;
    mCached = true;
    if (Engine::Renderer* renderer = Owner()->FindComponent<Engine::Renderer>()) {
        const auto& materials = shadred ? renderer->SharedMaterials() : renderer->Materials();
        for (const auto& material : materials)
            if (material) mMats.push_back(material);
        // A renderer on the object ends the search even if it gave no materials; includeChild is
        // not consulted then.
        return;
    }
    if (!includeChild) return;
    // the object has no renderer, so everything found below is a child's
    for (Engine::Renderer* renderer : Owner()->FindComponentsInChildren<Engine::Renderer>())
        for (const auto& material : renderer->Materials())
            if (material) mMats.push_back(material);
}

const std::vector<std::shared_ptr<Engine::Material>>& TweenMaterialColor::Materials()
{
    CollectMaterials();
    return mMats;
}

void TweenMaterialColor::AddMaterial(std::shared_ptr<Engine::Material> mat)
{
    // Null is kept out here and in CollectMaterials because Value and SetValue use the entries
    // unchecked. A material added before the first collection stands at the front, so Value reads
    // its colour.
    if (mat) mMats.push_back(std::move(mat));
}

Engine::Color TweenMaterialColor::Value()
{
    CollectMaterials();
    return mMats.empty() ? Engine::Color::black() : mMats.front()->MainColor();
}

void TweenMaterialColor::SetValue(Engine::Color color)
{
    CollectMaterials();
    for (const auto& material : mMats) {
        material->SetMainColor(color);
        material->SetColor("_TintColor", color);
    }
}

void TweenMaterialColor::OnUpdate(float factor, bool isFinished) { SetValue(Engine::Color::Lerp(from, to, factor)); }

Engine::ColorTween* TweenMaterialColor::Begin(Engine::SceneObject* go, float duration, Engine::Color color)
{
    return Engine::ColorTween::Begin(go, duration, color);
}
