// The packaged shaders and the registry of shaders by name.
#include "platform/render/ShaderLibrary.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace Engine {

namespace {

// Holds the packaged GLSL sources and a process-wide registry of shader descriptions. The registry
// is built on first use, when its constructor adds the packaged shaders, and lookups,
// registrations and name listings then take its mutex. Find() returns a pointer that is used after
// the lock is released, so the mutex protects the list but not a description that a caller is
// still reading.
const std::string standardVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_uv0;
uniform mat4 _ViewProjection;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_position;
void main()
{
    v_color = a_color;
    v_uv = a_uv0.xy;
    v_position = a_position;
    gl_Position = _ViewProjection * vec4(a_position, 1.0);
}
)";

// texture times vertex colour times the material colour: images, text, sprites
const char* uiDefaultFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main()
{
    fragColor = texture(_MainTex, v_uv) * v_color * _Color;
}
)";

// The modal mask: the blurred scene ("_blurTexture", read at the fragment's place on the target)
// with the image's tint composited over it; without a blurred scene it is the plain tint.
const char* unlitBlurFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _blurTexture;
uniform vec4 _Color;
uniform vec4 _ScreenParams;
out vec4 fragColor;
void main()
{
    vec4 tint = texture(_MainTex, v_uv) * v_color * _Color;
    vec4 behind = texture(_blurTexture, gl_FragCoord.xy * _ScreenParams.zw);
    float alpha = tint.a + behind.a * (1.0 - tint.a);
    vec3 colour = tint.rgb * tint.a + behind.rgb * behind.a * (1.0 - tint.a);
    fragColor = vec4(alpha > 0.0 ? colour / alpha : vec3(0.0), alpha);
}
)";

// One Kawase pass: four bilinear taps on the diagonals, "_offset" texels out (the blur passes
// give i + 0.5, so that each tap averages four texels).
const char* kawaseBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _offset;
out vec4 fragColor;
void main()
{
    vec2 d = _MainTex_TexelSize.xy * _offset;
    fragColor = 0.25 * (texture(_MainTex, v_uv + vec2(d.x, d.y)) + texture(_MainTex, v_uv + vec2(-d.x, d.y)) +
                        texture(_MainTex, v_uv + vec2(d.x, -d.y)) + texture(_MainTex, v_uv + vec2(-d.x, -d.y)));
}
)";

// The shared vertex shader also writes v_color and v_position. GLSL ES lets a fragment shader
// leave such outputs undeclared, whereas reading an input that the vertex shader does not write
// would fail to link.
const char* copyFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main()
{
    fragColor = texture(_MainTex, v_uv);
}
)";

// Particles: texture times vertex colour times "_TintColor"; with "_UseClipRect" above 0.5,
// fragments whose position lies outside "_ClipRect" (xMin, yMin, xMax, yMax) are dropped, so
// particles inside a scrolling list stay inside its viewport.
const char* particleFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_position;
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
uniform vec4 _ClipRect;
uniform float _UseClipRect;
out vec4 fragColor;
void main()
{
    if (_UseClipRect > 0.5 && (v_position.x < _ClipRect.x || v_position.y < _ClipRect.y ||
                               v_position.x > _ClipRect.z || v_position.y > _ClipRect.w))
        discard;
    fragColor = texture(_MainTex, v_uv) * v_color * _TintColor;
}
)";

// This helper and the three after it fill ShaderProperty by position, so they depend on its field
// order: name, type, defaultValue, defaultTexture.
ShaderProperty ColorProperty(const char* name, Vector4 value) { return {name, ShaderPropertyType::Color, value}; }
ShaderProperty VectorProperty(const char* name, Vector4 value) { return {name, ShaderPropertyType::Vector, value}; }
ShaderProperty FloatProperty(const char* name, float value)
{
    return {name, ShaderPropertyType::Float, {value, 0, 0, 0}};
}
ShaderProperty TextureProperty(const char* name, DefaultTexture fallback)
{
    // The empty braces stand in for the unused vector, so that the fallback lands in
    // defaultTexture.
    return {name, ShaderPropertyType::Texture, {}, fallback};
}

struct Library {
    std::mutex lock;
    std::vector<std::unique_ptr<ShaderDescription>> shaders; // stable addresses: Find hands them out

    // Takes no lock itself: the constructor runs before anyone else can reach the library, and
    // Register() already holds the mutex, which must not be locked twice by one thread.
    void Add(ShaderDescription shader) { shaders.push_back(std::make_unique<ShaderDescription>(std::move(shader))); }

    // Each entry follows the field order of ShaderDescription: name, vertex source, fragment
    // source, properties, queue, blend. The order of the calls is the order Names() reports.
    Library()
    {
        const Vector4 white{1, 1, 1, 1};
        // With white as the fallback texture, a material without one draws the vertex colour times
        // _Color.
        Add({"UIDefault",
             standardVertex,
             uiDefaultFragment,
             {TextureProperty("_MainTex", DefaultTexture::White), ColorProperty("_Color", white)},
             3000,
             BlendMode::Alpha});
        // The shader works out the composite itself: a tint alpha of 0.5 over an opaque scene
        // gives 0.5 + 1 * 0.5 = 1 and an even mix of both colours. It divides by that alpha
        // because Alpha blending here expects straight colour. _ScreenParams is not listed, as the
        // renderer sets it.
        Add({"UnlitBlur",
             standardVertex,
             unlitBlurFragment,
             {TextureProperty("_MainTex", DefaultTexture::White), ColorProperty("_Color", white),
              TextureProperty("_blurTexture", DefaultTexture::Clear)},
             3000,
             BlendMode::Alpha});
        // Replace makes a pass overwrite its target, so earlier contents do not mix into the blur.
        // On a texture 256 texels wide, the default offset of 0.5 moves each tap by 0.5 / 256,
        // about 0.002, in u.
        Add({"KawaseBlur",
             standardVertex,
             kawaseBlurFragment,
             {TextureProperty("_MainTex", DefaultTexture::White), FloatProperty("_offset", 0.5f)},
             3000,
             BlendMode::Replace});
        Add({"Copy",
             standardVertex,
             copyFragment,
             {TextureProperty("_MainTex", DefaultTexture::White)},
             3000,
             BlendMode::Replace});
        // Clipping is off until a material sets _UseClipRect above 0.5. The shader compares the
        // vertex position before _ViewProjection is applied, so _ClipRect has to be given in that
        // same space.
        Add({"Particle",
             standardVertex,
             particleFragment,
             {TextureProperty("_MainTex", DefaultTexture::White), ColorProperty("_TintColor", white),
              VectorProperty("_ClipRect", {-1e9f, -1e9f, 1e9f, 1e9f}), FloatProperty("_UseClipRect", 0.0f)},
             3000,
             BlendMode::Alpha});
    }
};

// C++ makes concurrent first calls wait for a single construction of the static, so building the
// library needs no lock of its own.
Library& TheLibrary()
{
    static Library library;
    return library;
}

} // namespace

// The result points into the properties vector, so it does not outlive a replacement of this
// description.
const ShaderProperty* ShaderDescription::FindProperty(const std::string& propertyName) const
{
    for (const ShaderProperty& property : properties)
        if (property.name == propertyName) return &property;
    return nullptr;
}

// The pointer stays valid when further shaders are added, because growing the vector moves only
// the unique_ptrs and not the descriptions they own.
const ShaderDescription* ShaderLibrary::Find(const std::string& name)
{
    Library& library = TheLibrary();
    std::lock_guard guard(library.lock);
    for (const auto& shader : library.shaders)
        if (shader->name == name) return shader.get();
    return nullptr;
}

// Replacing assigns into the existing description, so the shader keeps its address and its place
// in the order, names stay unique, and pointers handed out earlier see the new contents.
void ShaderLibrary::Register(ShaderDescription shader)
{
    Library& library = TheLibrary();
    std::lock_guard guard(library.lock);
    for (auto& existing : library.shaders) {
        if (existing->name == shader.name) {
            *existing = std::move(shader);
            // The argument has been moved from by now; going on to Add() would append an emptied
            // duplicate.
            return;
        }
    }
    library.Add(std::move(shader));
}

// Copies the names while the lock is held, so the caller's list is unaffected by later
// registrations.
std::vector<std::string> ShaderLibrary::Names()
{
    Library& library = TheLibrary();
    std::lock_guard guard(library.lock);
    std::vector<std::string> names;
    for (const auto& shader : library.shaders) names.push_back(shader->name);
    return names;
}

const std::string& ShaderLibrary::StandardVertexSource() { return standardVertex; }

} // namespace Engine
