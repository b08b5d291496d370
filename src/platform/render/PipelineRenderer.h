// One renderer of the render pipeline: a name and its ordered list of renderer features. A
// camera is drawn by one of the pipeline's renderers (the first unless its pipeline data names
// another), and that renderer's active features run in the camera's frame.
#pragma once

#include "platform/render/RendererFeature.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class PipelineRenderer {
public:
    explicit PipelineRenderer(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // The features, in the order they were added (their run order at one frame point).
    const std::vector<std::shared_ptr<RendererFeature>>& Features() const { return features_; }
    // Appends a feature and returns it.
    RendererFeature* AddFeature(std::shared_ptr<RendererFeature> feature);
    // Makes, appends and returns a feature of type T.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto feature = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = feature.get();
        AddFeature(std::move(feature));
        return raw;
    }
    // The first feature whose type name is the text, or null.
    RendererFeature* FindFeature(const std::string& typeName) const;
    // Takes the feature out of the list; false when it is not in it.
    bool RemoveFeature(const RendererFeature* feature);

private:
    std::string name_;
    std::vector<std::shared_ptr<RendererFeature>> features_;
};

} // namespace Engine
