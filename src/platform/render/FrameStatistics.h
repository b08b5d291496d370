// What one frame cost the renderer, counted from its BeginFrame: tests check batching, culling
// and uploads from these, and benchmarks report them.
#pragma once

#include <cstdint>

namespace Engine {

struct FrameStatistics {
    int passes = 0;                // passes drawn (copies included)
    int drawCalls = 0;             // GL draw calls (copies included)
    int copies = 0;                // copies through a material
    int itemsDrawn = 0;            // draw items that reached a draw call
    int itemsCulled = 0;           // draw items wholly outside their clip, viewport or target
    int64_t verticesSubmitted = 0; // vertices sent to the GPU for drawing
    int textureUploads = 0;        // textures uploaded, whole or in part
    int64_t texelsUploaded = 0;    // texels of those uploads (blocks count their texels)
};

} // namespace Engine
