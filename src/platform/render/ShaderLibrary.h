// The shaders the renderer knows, by name: their GLSL ES 3.00 sources, the properties a
// material of the shader may set (with defaults), the render queue and how they blend. The
// packaged ones are "UIDefault", "UnlitBlur", "KawaseBlur", "Copy" and "Particle"; more can be
// registered. This is the CPU-side description; the renderer compiles them on first use.
//
// Every shader reads the vertex attributes of UIVertex (a_position, a_normal, a_tangent,
// a_color, a_uv0..a_uv3 at locations 0..7). The renderer sets these uniforms itself, when a
// shader declares them: _ViewProjection (mat4), _ScreenParams (target width, height, 1/width,
// 1/height) and, for every sampler X, X_TexelSize (1/width, 1/height, width, height).
#pragma once

#include "platform/math/Vector4.h"

#include <string>
#include <vector>

namespace Engine {

enum class ShaderPropertyType { Color, Vector, Float, Texture };
// What a texture property reads when neither the material nor the globals give one.
enum class DefaultTexture { White, Clear };
// Alpha: straight alpha drawn over what is there; Replace: the output overwrites the target.
enum class BlendMode { Alpha, Replace };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue; // a float property uses x
    DefaultTexture defaultTexture = DefaultTexture::White;
};

struct ShaderDescription {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<ShaderProperty> properties;
    int renderQueue = 3000;
    BlendMode blend = BlendMode::Alpha;

    // The declared property, or null.
    const ShaderProperty* FindProperty(const std::string& propertyName) const;
};

class ShaderLibrary {
public:
    // The shader of that name, or null. The packaged ones are always there.
    static const ShaderDescription* Find(const std::string& name);
    // Adds or replaces a shader (main thread; before a renderer first draws with it).
    static void Register(ShaderDescription shader);
    // Every shader name, in registration order.
    static std::vector<std::string> Names();
    // The vertex shader the packaged shaders share: transforms a_position by _ViewProjection
    // and passes v_color, v_uv (a_uv0.xy) and v_position (a_position) on.
    static const std::string& StandardVertexSource();
};

} // namespace Engine
