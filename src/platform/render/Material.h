// Materials: a shader by name and the named colour, vector, float and texture values the shader
// reads, plus a render queue. A copy (std::make_shared<Material>(other)) has every value of the
// original and an id of its own, so changing it leaves the original alone. A value the material
// does not set reads the global shader value of that name, then the shader's default.
// Main thread only.
//
//   auto mask = std::make_shared<Material>(*PackagedMaterials::Find("UnlitBlur"));
//   mask->SetColor("_Color", Color(0, 0, 0, 0.75f));
#pragma once

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/ShaderValue.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {

class Material final : public Object {
public:
    // A material of the shader with the shader's defaults, named after the shader. Raises
    // ArgumentException for a shader the library does not know.
    explicit Material(const std::string& shaderName);
    // A copy of every value, named like the original.
    Material(const Material& other);

    // The shader's name.
    const std::string& ShaderName() const { return shader_->name; }
    // The shader's description.
    const ShaderDescription& Shader() const { return *shader_; }
    // True when the shader declares the property or the material sets it.
    bool HasProperty(const std::string& name) const;

    // Sets a value by name, whether or not the shader declares it (undeclared ones are kept but
    // not read by the shader); each replaces any earlier value of that name.
    void SetColor(const std::string& name, Color value);
    void SetVector(const std::string& name, Vector4 value);
    void SetFloat(const std::string& name, float value);
    // Sets a texture property (null clears it to the fallback).
    void SetTexture(const std::string& name, std::shared_ptr<TextureBase> texture);
    // The material's value, else the shader's default, else transparent black.
    Color GetColor(const std::string& name) const;
    // The material's value, else the shader's default, else zero.
    Vector4 GetVector(const std::string& name) const;
    // The material's value, else the shader's default, else 0.
    float GetFloat(const std::string& name) const;
    // The material's texture, or null when it sets none or it was destroyed.
    TextureBase* GetTexture(const std::string& name) const;

    // "_Color", the main colour.
    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color value) { SetColor("_Color", value); }
    // "_MainTex", the main texture.
    TextureBase* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<TextureBase> texture) { SetTexture("_MainTex", std::move(texture)); }

    // The render queue: the shader's unless set (below 2500 draws with the opaque objects).
    int RenderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
    // Sets the render queue; -1 goes back to the shader's.
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // The value the material itself sets, or null (the renderer's look-up).
    const ShaderValue* FindValue(const std::string& name) const;
    // Grows whenever a value changes.
    uint64_t Revision() const { return revision_; }

private:
    const ShaderDescription* shader_;
    std::map<std::string, ShaderValue> values_;
    int renderQueue_ = -1;
    uint64_t revision_ = 0;
};

} // namespace Engine
