// The table of global shader values.
#include "platform/render/ShaderGlobals.h"

#include <map>

namespace Engine {

namespace {
// Keeps one process-wide map from name to typed value. Setters replace the whole entry, its type
// included, and the getters all look it up through Find(). The map is a function-local static, so
// it exists by the time the first caller needs it, even during static initialisation.
std::map<std::string, ShaderValue>& Table()
{
    static std::map<std::string, ShaderValue> table;
    return table;
}
} // namespace

void ShaderGlobals::SetFloat(const std::string& name, float value)
{
    Table()[name] = {ShaderPropertyType::Float, {value, 0, 0, 0}, nullptr};
}

void ShaderGlobals::SetVector(const std::string& name, Vector4 value)
{
    Table()[name] = {ShaderPropertyType::Vector, value, nullptr};
}

void ShaderGlobals::SetColor(const std::string& name, Color value)
{
    Table()[name] = {ShaderPropertyType::Color, {value.r, value.g, value.b, value.a}, nullptr};
}

void ShaderGlobals::SetTexture(const std::string& name, std::shared_ptr<TextureBase> texture)
{
    // The table shares ownership, so the object stays in memory until the entry is replaced or
    // cleared, even if the texture is destroyed meanwhile.
    Table()[name] = {ShaderPropertyType::Texture, {}, std::move(texture)};
}

float ShaderGlobals::GetFloat(const std::string& name)
{
    const ShaderValue* value = Find(name);
    // The stored type is not checked: a name set as a colour reads here as its red component.
    return value ? value->vector.x : 0.0f;
}

Vector4 ShaderGlobals::GetVector(const std::string& name)
{
    const ShaderValue* value = Find(name);
    return value ? value->vector : Vector4::zero();
}

TextureBase* ShaderGlobals::GetTexture(const std::string& name)
{
    const ShaderValue* value = Find(name);
    return value ? value->LiveTexture() : nullptr;
}

const ShaderValue* ShaderGlobals::Find(const std::string& name)
{
    auto& table = Table();
    auto found = table.find(name);
    // Map nodes do not move, so the pointer survives the setting of other names; Clear()
    // invalidates it.
    return found == table.end() ? nullptr : &found->second;
}

void ShaderGlobals::Clear() { Table().clear(); }

} // namespace Engine
