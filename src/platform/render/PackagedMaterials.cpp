// The packaged materials, made on first request.
#include "platform/render/PackagedMaterials.h"

#include "platform/render/Material.h"

#include <map>

namespace Engine {

namespace {

// Makes each listed material the first time it is asked for and keeps it in a process-wide map, so
// later requests, DefaultUI's among them, share one object.
const char* const packagedNames[] = {"UIDefault", "UnlitBlur", "KawaseBlur", "Copy", "Particle"};

std::map<std::string, std::shared_ptr<Material>>& Made()
{
    static std::map<std::string, std::shared_ptr<Material>> made;
    return made;
}

} // namespace

std::shared_ptr<Material> PackagedMaterials::Find(const std::string& name)
{
    auto& made = Made();
    // A destroyed material stays in the map; it fails this test, and the loop below makes a new
    // one that replaces its entry.
    if (auto found = made.find(name); found != made.end() && !found->second->IsDestroyed()) return found->second;
    for (const char* packaged : packagedNames) {
        if (name == packaged) {
            // each packaged material is its shader with the shader's defaults
            auto material = std::make_shared<Material>(name);
            made[name] = material;
            return material;
        }
    }
    // A name outside the list gives null even when the shader library knows it.
    return nullptr;
}

std::shared_ptr<Material> PackagedMaterials::DefaultUI() { return Find("UIDefault"); }

std::vector<std::string> PackagedMaterials::Names() { return {std::begin(packagedNames), std::end(packagedNames)}; }

} // namespace Engine
