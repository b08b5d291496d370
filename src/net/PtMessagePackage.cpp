// The envelope codec and parameter packing.
#include "net/PtMessagePackage.h"

#include <string>
#include <string_view>

#include "net/ByteBuffer.h"
#include "net/MessageCodec.h"
#include "platform/core/base/Exceptions.h"
#include "platform/core/base/TypeName.h"

namespace Net {

namespace {

// Writes one parameter in the form of the first row of the type table that matches it.
void WriteParam(General::ByteBuffer& b, const std::any& p)
{
    // An empty std::any holds no type from which a wire form could be chosen.
    if (!p.has_value()) throw Engine::ArgumentNullException("BuildParams parameter is null.");
    // Types are compared exactly, with no numeric conversion: a double, for instance, matches no
    // row and ends in the ArgumentException.
    const std::type_info& t = p.type();
    if (t == typeid(int32_t)) b.WriteInt32(std::any_cast<int32_t>(p));
    else if (t == typeid(uint32_t)) b.WriteUInt32(std::any_cast<uint32_t>(p));
    else if (t == typeid(float)) b.WriteFloat(std::any_cast<float>(p));
    else if (t == typeid(bool)) b.WriteBool(std::any_cast<bool>(p));
    else if (t == typeid(int64_t)) b.WriteInt64(std::any_cast<int64_t>(p));
    else if (t == typeid(long long)) b.WriteInt64(static_cast<int64_t>(std::any_cast<long long>(p)));
    else if (t == typeid(uint64_t)) b.WriteUInt64(std::any_cast<uint64_t>(p));
    else if (t == typeid(unsigned long long))
        b.WriteUInt64(static_cast<uint64_t>(std::any_cast<unsigned long long>(p)));
    else if (t == typeid(int16_t)) b.WriteInt16(std::any_cast<int16_t>(p));
    else if (t == typeid(uint16_t)) b.WriteUInt16(std::any_cast<uint16_t>(p));
    else if (t == typeid(uint8_t)) b.WriteByte(std::any_cast<uint8_t>(p));
    else if (t == typeid(std::string)) b.WriteString(std::any_cast<const std::string&>(p));
    else if (t == typeid(std::string_view)) b.WriteString(std::any_cast<std::string_view>(p));
    else if (t == typeid(const char*) || t == typeid(char*)) {
        // std::any_cast needs the exact stored type, so char* and const char* are cast separately.
        const char* s = t == typeid(char*) ? std::any_cast<char*>(p) : std::any_cast<const char*>(p);
        if (!s) throw Engine::ArgumentNullException("BuildParams parameter is null.");
        b.WriteString(s);
    } else if (t == typeid(std::vector<uint8_t>)) b.WriteBytes(std::any_cast<const std::vector<uint8_t>&>(p));
    else throw Engine::ArgumentException("BuildParams Type is not supported. " + Engine::TypeName(t));
}

} // namespace

void PtMessagePackage::Content(std::optional<std::vector<uint8_t>> value)
{
    // None leaves earlier content and the flag as they are; Dispose is what clears them.
    if (!value) return;
    // An empty array still engages the optional, so it counts as content.
    m_Content = std::move(value);
    HasContent = true;
}

PtMessagePackage PtMessagePackage::Build(uint16_t messageId)
{
    PtMessagePackage package;
    package.MessageId = messageId;
    return package;
}

PtMessagePackage PtMessagePackage::Build(uint16_t messageId, std::optional<std::vector<uint8_t>> content)
{
    PtMessagePackage package = Build(messageId);
    package.Content(std::move(content));
    return package;
}

PtMessagePackage PtMessagePackage::BuildParams(uint16_t messageId, const std::vector<std::any>& pars)
{
    General::ByteBuffer buffer(32);
    // The reader must know the types and their order, since only values are written: an int32_t
    // and then a bool give 4 + 1 = 5 bytes. An unsupported parameter throws and no envelope is
    // returned.
    for (const std::any& p : pars) WriteParam(buffer, p);
    return Build(messageId, buffer.TakeBuffer());
}

std::vector<uint8_t> PtMessagePackage::Write(const PtMessagePackage& package)
{
    // Stands in when HasContent, a public field, is true but no content is attached; an empty
    // block is then written. Being a named vector, it also lets the reference below bind to either
    // choice without a copy.
    static const std::vector<uint8_t> kNoBytes;
    const std::vector<uint8_t>& content = package.m_Content ? *package.m_Content : kNoBytes;
    // The 3 is two bytes of id plus one flag byte. The sum is capped while still a size_t, so
    // narrowing it to int cannot overflow.
    General::ByteBuffer buffer(static_cast<int>(std::min<size_t>(
        3 + (package.HasContent ? Wire::BlockSize(content.size()) : 0), std::numeric_limits<int>::max())));
    buffer.WriteUInt16(package.MessageId).WriteBool(package.HasContent);
    // The flag alone decides: content attached while HasContent is false is left out.
    if (package.HasContent) buffer.WriteBytes(content);
    return buffer.TakeBuffer();
}

PtMessagePackage PtMessagePackage::Read(std::span<const uint8_t> bytes)
{
    General::ByteBuffer buffer(bytes);
    PtMessagePackage package;
    package.MessageId = buffer.ReadUInt16();
    package.HasContent = buffer.ReadBool();
    // Without the flag no block is read and m_Content stays none, which differs from an empty
    // block.
    if (package.HasContent) package.m_Content = buffer.ReadBytes();
    return package;
}

void PtMessagePackage::Dispose()
{
    m_Content.reset();
    // Releases only this envelope's share; the object lives on while another shared_ptr holds it.
    ExtraObj.reset();
    MessageId = 0;
    HasContent = false;
}

} // namespace Net
