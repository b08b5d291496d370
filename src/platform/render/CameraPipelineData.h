// The render pipeline's settings for one camera, a component beside the camera: whether it
// renders shadows (a switch that the UI shell turns off while the blur is on; this renderer
// draws no shadows yet, so nothing else reads it) and which of the pipeline's renderers draws
// it (a camera without this component uses the first).
#pragma once

#include "platform/core/Component.h"

namespace Engine {

class CameraPipelineData final : public Component {
    ENGINE_COMPONENT(CameraPipelineData, "Engine.CameraPipelineData")
public:
    CameraPipelineData() = default;
    CameraPipelineData(const CameraPipelineData&) = default;

    // The shadow-rendering switch (on by default).
    bool RenderShadows() const { return renderShadows_; }
    void SetRenderShadows(bool on) { renderShadows_ = on; }
    // The index of the pipeline renderer that draws this camera.
    int RendererIndex() const { return rendererIndex_; }
    void SetRendererIndex(int index) { rendererIndex_ = index; }

private:
    bool renderShadows_ = true;
    int rendererIndex_ = 0;
};

} // namespace Engine
