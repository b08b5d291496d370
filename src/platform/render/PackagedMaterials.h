// The materials that ship with the engine, by name: "UIDefault" (what a graphic without a
// material of its own draws with), "UnlitBlur" (the modal mask over the blurred scene),
// "KawaseBlur" (the blur feature's passes), "Copy" (a plain copy) and "Particle" (with
// "_ClipRect" and "_UseClipRect"). They are shared: change a copy, never the packaged one.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Material;

class PackagedMaterials {
public:
    // The packaged material of that name, or null.
    static std::shared_ptr<Material> Find(const std::string& name);
    // The default UI material ("UIDefault").
    static std::shared_ptr<Material> DefaultUI();
    // Every packaged material's name.
    static std::vector<std::string> Names();
};

} // namespace Engine
