// A pipeline renderer's list of features.
#include "platform/render/PipelineRenderer.h"

#include <algorithm>

namespace Engine {

// Keeps shared ownership of features in the order they were added. Look-up compares type names and
// stops at the first match, while removal compares addresses and drops one entry, leaving the
// order of the rest as it was.
RendererFeature* PipelineRenderer::AddFeature(std::shared_ptr<RendererFeature> feature)
{
    features_.push_back(std::move(feature));
    return features_.back().get();
}

RendererFeature* PipelineRenderer::FindFeature(const std::string& typeName) const
{
    for (const auto& feature : features_)
        if (typeName == feature->TypeName()) return feature.get();
    return nullptr;
}

bool PipelineRenderer::RemoveFeature(const RendererFeature* feature)
{
    auto found = std::find_if(features_.begin(), features_.end(), [&](const auto& f) { return f.get() == feature; });
    if (found == features_.end()) return false;
    features_.erase(found);
    return true;
}

} // namespace Engine
