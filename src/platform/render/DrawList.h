// What the scene gives the render pipeline each frame: items that cameras draw (each on an
// engine layer, for every camera whose culling mask holds the layer, or for one camera only),
// and screen-overlay items in frame pixels that are drawn over every camera's picture. Whoever
// fills it (the canvases) puts the items in drawing order.
#pragma once

#include "platform/render/FrameDescription.h"

#include <vector>

namespace Engine {

class Camera;

struct SceneItem {
    DrawItem item;
    int layer = 0;                  // the engine layer of the object that made it
    const Camera* camera = nullptr; // only this camera draws it; null: every camera that sees the layer
};

struct DrawList {
    std::vector<SceneItem> sceneItems;
    std::vector<DrawItem> overlayItems; // positions in frame pixels, (0, 0) at the lower left

    void Clear()
    {
        sceneItems.clear();
        overlayItems.clear();
    }
};

} // namespace Engine
