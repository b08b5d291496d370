// One named shader value, as a material or the global table holds it: a colour, vector or float
// (all kept as four floats; a float uses x) or a texture.
#pragma once

#include "platform/math/Vector4.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/TextureBase.h"

#include <memory>

namespace Engine {

struct ShaderValue {
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 vector;
    std::shared_ptr<TextureBase> texture;

    // The texture, or null when there is none or it was destroyed.
    TextureBase* LiveTexture() const { return texture && !texture->IsDestroyed() ? texture.get() : nullptr; }
};

} // namespace Engine
