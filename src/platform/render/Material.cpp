// Material values and their defaults.
#include "platform/render/Material.h"

#include "platform/core/base/Exceptions.h"

namespace Engine {

// Keeps a material's own values in a map by name beside a pointer to the library's shader
// description, which supplies defaults for names the map lacks. Setters replace or erase a map
// entry and raise the revision, while readers go through FindValue first. Colours, vectors and
// floats share one four-component store, so GetColor and GetFloat are views of GetVector. The
// shader pointer is checked once, at construction, and used unchecked afterwards.
Material::Material(const std::string& shaderName) : shader_(ShaderLibrary::Find(shaderName))
{
    if (!shader_) throw ArgumentException("there is no shader named \"" + shaderName + "\"");
    SetName(shaderName);
}

// Textures are shared with the original through their pointers. The revision is not copied and
// starts again at 0, so revisions of two materials cannot be compared.
Material::Material(const Material& other)
    : Object(other), shader_(other.shader_), values_(other.values_), renderQueue_(other.renderQueue_)
{
}

bool Material::HasProperty(const std::string& name) const
{
    return values_.count(name) > 0 || shader_->FindProperty(name) != nullptr;
}

void Material::SetColor(const std::string& name, Color value)
{
    values_[name] = {ShaderPropertyType::Color, {value.r, value.g, value.b, value.a}, nullptr};
    ++revision_;
}

void Material::SetVector(const std::string& name, Vector4 value)
{
    values_[name] = {ShaderPropertyType::Vector, value, nullptr};
    ++revision_;
}

void Material::SetFloat(const std::string& name, float value)
{
    values_[name] = {ShaderPropertyType::Float, {value, 0, 0, 0}, nullptr};
    ++revision_;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<TextureBase> texture)
{
    if (texture) values_[name] = {ShaderPropertyType::Texture, {}, std::move(texture)};
    else values_.erase(name);
    ++revision_;
}

// The pointer stays valid while other names are added, since map entries do not move, but not
// after SetTexture erases this one.
const ShaderValue* Material::FindValue(const std::string& name) const
{
    auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second;
}

Vector4 Material::GetVector(const std::string& name) const
{
    // The stored type is not checked: after SetFloat with 2 this gives (2, 0, 0, 0).
    if (const ShaderValue* value = FindValue(name)) return value->vector;
    if (const ShaderProperty* property = shader_->FindProperty(name)) return property->defaultValue;
    return Vector4::zero();
}

Color Material::GetColor(const std::string& name) const
{
    Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

float Material::GetFloat(const std::string& name) const { return GetVector(name).x; }

TextureBase* Material::GetTexture(const std::string& name) const
{
    const ShaderValue* value = FindValue(name);
    return value ? value->LiveTexture() : nullptr;
}

} // namespace Engine
