// Shader programs: compiling a shader description, finding what each uniform reads, and setting
// the uniforms of a batch from its material, the global shader values and the pass.
#include "platform/render/GlesState.h"

#include "platform/core/base/Exceptions.h"
#include "platform/render/Material.h"
#include "platform/render/ShaderGlobals.h"

#include <string_view>

namespace Engine {

namespace {

// Turns a shader description into a linked GL program once per shader name, then fills that
// program's uniforms for each batch. ProgramFor sorts the active uniforms by where their values
// come from and gives each sampler a texture unit; BindMaterial walks that list and looks up the
// values. Both keep currentProgram in step with glUseProgram, so a program already in use is not
// selected again. The renderer's context must be current, and ProgramFor has to supply the program
// that BindMaterial receives.
constexpr std::string_view TexelSizeSuffix = "_TexelSize";

// Returns a compiled shader object that the caller must delete. On failure it deletes the object
// itself and raises with the driver's log, cut to 2047 characters by the buffer.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& shaderName)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw InvalidOperationException("the shader \"" + shaderName + "\" does not compile (" +
                                        (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + "): " + log);
    }
    return shader;
}

// Only plain 2D samplers get a texture unit. A sampler of another kind ends up as a Property, and
// BindMaterial's type switch leaves it unset.
bool IsSampler(GLenum type) { return type == GL_SAMPLER_2D; }

} // namespace

// The cache key is the name alone: a second description with the same name gets the first one's
// program, whatever its sources. A program enters the cache only after it has linked, so a shader
// that fails raises again at its next use.
GpuProgram& GlesRenderer::State::ProgramFor(const ShaderDescription& shader)
{
    if (auto found = programs.find(shader.name); found != programs.end()) return found->second;

    GLuint vertex = CompileStage(GL_VERTEX_SHADER, shader.vertexSource, shader.name);
    GLuint fragment = 0;
    try {
        fragment = CompileStage(GL_FRAGMENT_SHADER, shader.fragmentSource, shader.name);
    } catch (...) {
        // The vertex stage is already compiled here and no other owner holds it, so it must go
        // before the exception leaves.
        glDeleteShader(vertex);
        throw;
    }
    GpuProgram program;
    program.id = glCreateProgram();
    program.blend = shader.blend;
    glAttachShader(program.id, vertex);
    glAttachShader(program.id, fragment);
    glLinkProgram(program.id);
    // GL keeps an attached shader alive until its program is deleted, so from here deleting the
    // program frees both stages too.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        glDeleteProgram(program.id);
        throw InvalidOperationException("the shader \"" + shader.name + "\" does not link: " + log);
    }

    // what each active uniform reads
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i below writes to the program in use, so this one must be selected before the loop
    // assigns sampler units.
    glUseProgram(program.id);
    currentProgram = program.id;
    // Counts samplers only, so units stay dense: with uniforms _ViewProjection, _MainTex and
    // _Mask, _MainTex gets unit 0 and _Mask unit 1.
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        ProgramUniform uniform;
        uniform.name = name;
        uniform.type = type;
        uniform.location = glGetUniformLocation(program.id, name);
        uniform.property = shader.FindProperty(uniform.name);
        if (uniform.name == "_ViewProjection") {
            uniform.source = ProgramUniform::Source::ViewProjection;
        } else if (uniform.name == "_ScreenParams") {
            uniform.source = ProgramUniform::Source::ScreenParams;
        } else if (IsSampler(type)) {
            uniform.source = ProgramUniform::Source::Sampler;
            uniform.unit = nextUnit++;
            // The unit is stored in the program once; later binds only change which texture sits
            // on that unit.
            glUniform1i(uniform.location, uniform.unit);
        } else if (uniform.name.size() > TexelSizeSuffix.size() && uniform.name.ends_with(TexelSizeSuffix)) {
            uniform.source = ProgramUniform::Source::TexelSize;
        }
        program.uniforms.push_back(std::move(uniform));
    }
    // texel sizes name their sampler; link them once the samplers are known
    for (ProgramUniform& uniform : program.uniforms) {
        if (uniform.source != ProgramUniform::Source::TexelSize) continue;
        // For "_MainTex_TexelSize", 18 characters less the suffix's 10 leaves "_MainTex", which is
        // looked up among the samplers.
        std::string sampler = uniform.name.substr(0, uniform.name.size() - TexelSizeSuffix.size());
        for (std::size_t s = 0; s < program.uniforms.size(); ++s)
            if (program.uniforms[s].source == ProgramUniform::Source::Sampler && program.uniforms[s].name == sampler)
                uniform.samplerIndex = static_cast<int>(s);
        // With no sampler of that name it is an ordinary vector that a material, a global or the
        // shader's default can supply.
        if (uniform.samplerIndex < 0) uniform.source = ProgramUniform::Source::Property;
    }
    return programs.emplace(shader.name, std::move(program)).first->second;
}

// Sets every uniform again for each batch, even when the program stays the same, because the
// material, main texture or target may have changed. Values are looked up by name, from the most
// specific source to the most general.
void GlesRenderer::State::BindMaterial(GpuProgram& program, const Material& material, const TextureBase* mainTexture,
                                       const Matrix4x4& viewProjection, int targetWidth, int targetHeight)
{
    if (currentProgram != program.id) {
        glUseProgram(program.id);
        currentProgram = program.id;
    }
    // the sizes of the images bound to each sampler, for the texel-size uniforms
    Vector4 samplerSizes[16];
    for (std::size_t i = 0; i < program.uniforms.size(); ++i) {
        const ProgramUniform& uniform = program.uniforms[i];
        switch (uniform.source) {
        case ProgramUniform::Source::ViewProjection:
            glUniformMatrix4fv(uniform.location, 1, GL_FALSE, viewProjection.m.data());
            break;
        case ProgramUniform::Source::ScreenParams:
            // Uses the whole target's size, not the pass's viewport: a 200 x 100 target gives
            // (200, 100, 0.005, 0.01).
            glUniform4f(uniform.location, static_cast<float>(targetWidth), static_cast<float>(targetHeight),
                        1.0f / static_cast<float>(targetWidth), 1.0f / static_cast<float>(targetHeight));
            break;
        case ProgramUniform::Source::Sampler: {
            // the item's main texture, else the material's, else the global one, else the fallback
            const TextureBase* image = nullptr;
            // The item's texture feeds only the sampler called _MainTex. A destroyed one is passed
            // over, so the search goes on to the material.
            if (uniform.name == "_MainTex" && mainTexture && !mainTexture->IsDestroyed()) image = mainTexture;
            if (!image)
                if (const ShaderValue* value = material.FindValue(uniform.name)) image = value->LiveTexture();
            if (!image)
                if (const ShaderValue* value = ShaderGlobals::Find(uniform.name)) image = value->LiveTexture();
            DefaultTexture fallback = uniform.property ? uniform.property->defaultTexture : DefaultTexture::White;
            BindTexture(uniform.unit, image, fallback);
            // Sizes are kept by the uniform's place in the list, which is what samplerIndex holds,
            // not by texture unit. A fallback image counts as 1 x 1, which also keeps the
            // divisions below away from zero.
            if (i < 16)
                samplerSizes[i] = image ? Vector4(static_cast<float>(image->Width()),
                                                  static_cast<float>(image->Height()), 0, 0)
                                        : Vector4(1, 1, 0, 0);
            break;
        }
        case ProgramUniform::Source::TexelSize: break;
        case ProgramUniform::Source::Property: {
            const ShaderValue* value = material.FindValue(uniform.name);
            if (!value) value = ShaderGlobals::Find(uniform.name);
            // A value found in the material or the globals wins; then comes the default the shader
            // declares, and zero for a uniform it does not declare.
            const Vector4 v = value              ? value->vector
                              : uniform.property ? uniform.property->defaultValue
                                                 : Vector4::zero();
            switch (uniform.type) {
            case GL_FLOAT: glUniform1f(uniform.location, v.x); break;
            case GL_FLOAT_VEC2: glUniform2f(uniform.location, v.x, v.y); break;
            case GL_FLOAT_VEC3: glUniform3f(uniform.location, v.x, v.y, v.z); break;
            case GL_FLOAT_VEC4: glUniform4f(uniform.location, v.x, v.y, v.z, v.w); break;
            case GL_INT:
            // The cast drops the fraction, so 2.9 is set as 2.
            case GL_BOOL: glUniform1i(uniform.location, static_cast<GLint>(v.x)); break;
            default: break; // a kind of uniform no material value can fill
            }
            break;
        }
        }
    }
    // A second walk is needed because a texel-size uniform may be listed before its sampler, whose
    // image is known only after the first walk. A 256 x 128 image gives (1/256, 1/128, 256, 128).
    for (const ProgramUniform& uniform : program.uniforms) {
        if (uniform.source != ProgramUniform::Source::TexelSize) continue;
        const Vector4 size = uniform.samplerIndex < 16 ? samplerSizes[uniform.samplerIndex] : Vector4(1, 1, 0, 0);
        glUniform4f(uniform.location, 1.0f / size.x, 1.0f / size.y, size.x, size.y);
    }
}

} // namespace Engine
