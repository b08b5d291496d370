// The global shader values: named floats, vectors and textures that every draw reads for a
// property its material does not set itself (the blur feature publishes its result here as
// "_blurTexture", and sets "_offset" for each blur pass). Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/render/ShaderValue.h"

#include <memory>
#include <string>

namespace Engine {

class ShaderGlobals {
public:
    // Sets a global value by name, replacing any earlier value of that name.
    static void SetFloat(const std::string& name, float value);
    static void SetVector(const std::string& name, Vector4 value);
    static void SetColor(const std::string& name, Color value);
    static void SetTexture(const std::string& name, std::shared_ptr<TextureBase> texture);
    // The value, or 0 when none is set.
    static float GetFloat(const std::string& name);
    // The value, or the zero vector when none is set.
    static Vector4 GetVector(const std::string& name);
    // The texture, or null when none is set or it was destroyed.
    static TextureBase* GetTexture(const std::string& name);
    // The value as stored, or null when none is set.
    static const ShaderValue* Find(const std::string& name);
    // Forgets every global value.
    static void Clear();
};

} // namespace Engine
