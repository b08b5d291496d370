// The custom resource pack (little-endian int32 count, then name as a 7-bit varint length and
// UTF-8 bytes, int32 length and content per record, all in one zlib stream), file digests and
// the scene helpers.
#include "boot/utility.h"

#include "boot/ZipUtils.h"
#include "platform/core/Debug.h"
#include "platform/core/Lifetime.h"
#include "platform/core/base/Exceptions.h"
#include "platform/services/WholeFile.h"

#include <cmath>
#include <openssl/evp.h>

namespace {

// Reads and writes the custom resource pack, makes MD5 digests and provides helpers for scene
// objects. Unpacking inflates the whole pack first; a PackReader then walks the bytes with one
// moving position, and each read checks what is left before it touches anything. Packing builds
// the same layout in memory and compresses it as the last step. The reader refers to the bytes
// without copying them, so they must outlive it.
class PackReader {
public:
    explicit PackReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    int32_t ReadInt32()
    {
        Need(4);
        // Put together byte by byte, lowest first, so the result does not depend on the machine's
        // byte order: 2C 01 00 00 gives 300.
        uint32_t v = uint32_t(bytes_[pos_]) | uint32_t(bytes_[pos_ + 1]) << 8 | uint32_t(bytes_[pos_ + 2]) << 16 |
                     uint32_t(bytes_[pos_ + 3]) << 24;
        pos_ += 4;
        return static_cast<int32_t>(v);
    }
    std::string ReadString()
    {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts of 0, 7, 14, 21 and 28 allow five length bytes; a sixth is refused before it
            // is read.
            if (shift > 28) throw Engine::IOException("resource pack: bad name length");
            Need(1);
            uint8_t b = bytes_[pos_++];
            // The low seven bits carry the value and the top bit says that more follow. For AC 02,
            // the first byte gives 44 and the second 2 << 7 = 256, together 300.
            length |= uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        Need(length);
        std::string text(bytes_.begin() + pos_, bytes_.begin() + pos_ + length);
        pos_ += length;
        return text;
    }
    std::vector<uint8_t> ReadBytes(int32_t length)
    {
        // Must come before the cast, which would turn a negative length into a huge size_t.
        if (length < 0) throw Engine::IOException("resource pack: negative record length");
        Need(static_cast<size_t>(length));
        std::vector<uint8_t> out(bytes_.begin() + pos_, bytes_.begin() + pos_ + length);
        pos_ += static_cast<size_t>(length);
        return out;
    }

private:
    void Need(size_t n) const
    {
        // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ + n could
        // overflow for a large n.
        if (n > bytes_.size() - pos_)
            throw Engine::EndOfStreamException("resource pack: a record runs past the end of the pack");
    }
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

void PutInt32(std::vector<uint8_t>& out, int32_t value)
{
    auto v = static_cast<uint32_t>(value);
    // Lowest byte first, the order ReadInt32 expects.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::string UpperHex(const unsigned char* digest, unsigned length)
{
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

float Reduce(float value, float turn)
{
    float r = std::fmod(value, turn);
    return r < 0 ? 0.0f : r;
}

} // namespace

std::map<std::string, std::vector<uint8_t>> utility::uncompressCustomPack(const std::vector<uint8_t>& byteData,
                                                                          std::size_t maxInflated)
{
    // the pack is downloaded: a small stream must not inflate to more than a phone can hold
    std::vector<uint8_t> data = ZipUtils::Decompress(byteData, maxInflated);
    Engine::Debug::Log("资源包 size:" + std::to_string(data.size()));
    PackReader reader(data);
    int32_t count = reader.ReadInt32();
    Engine::Debug::Log("文件数 filecount:" + std::to_string(count));
    if (count < 0) throw Engine::IOException("resource pack: negative file count");
    std::map<std::string, std::vector<uint8_t>> files;
    // The count is not compared with the pack's size beforehand: one that is too high ends in the
    // reader's exception when the bytes run out. A count of zero gives an empty map.
    for (int32_t i = 0; i < count; ++i) {
        // Name, length and content are read in separate statements because each read moves the
        // position the next one starts from.
        std::string name = reader.ReadString();
        int32_t length = reader.ReadInt32();
        files[name] = reader.ReadBytes(length);
    }
    return files;
}

std::vector<uint8_t> utility::compressCustomPack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files)
{
    std::vector<uint8_t> raw;
    PutInt32(raw, static_cast<int32_t>(files.size()));
    for (const auto& [name, content] : files) {
        // The counterpart of ReadString: a length of 300 is written as AC 02. The end test comes
        // after the push, so an empty name still gets its single zero byte.
        for (uint32_t length = static_cast<uint32_t>(name.size());; length >>= 7) {
            uint8_t b = length & 0x7F;
            if (length > 0x7F) b |= 0x80;
            raw.push_back(b);
            if (length <= 0x7F) break;
        }
        raw.insert(raw.end(), name.begin(), name.end());
        PutInt32(raw, static_cast<int32_t>(content.size()));
        raw.insert(raw.end(), content.begin(), content.end());
    }
    return ZipUtils::Compress(raw);
}

std::string utility::Md5Of(const std::vector<uint8_t>& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    // Sets length to the digest's real size, 16 bytes for MD5, which UpperHex turns into 32
    // digits.
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return UpperHex(digest, length);
}

std::string utility::Md5Sum(const std::string& fullpath)
{
    std::vector<uint8_t> bytes;
    if (!Engine::ReadWholeFile(fullpath, bytes)) throw Engine::IOException("Could not find file '" + fullpath + "'");
    return Md5Of(bytes);
}

std::string utility::GetHierarchy(const Engine::SceneObject* obj)
{
    if (!obj) return "";
    std::string path = obj->Name();
    // Climbs to the root and puts each parent's name in front, so a button in a panel under root
    // reads root\panel\button.
    for (const Engine::SceneObject* p = obj->Parent(); p; p = p->Parent()) path = p->Name() + "\\" + path;
    return path;
}

Engine::SceneObject* utility::FindAllChildByName(const Engine::SceneObject* parent, const std::string& findname)
{
    if (!parent) return nullptr;
    for (const auto& child : parent->Children()) {
        // Skipping a destroyed child also skips everything below it.
        if (child->IsDestroyed()) continue;
        if (child->Name() == findname) return child.get();
        // The whole branch is searched before the next sibling, so a deep match under the first
        // child wins over a direct second child. The parent itself is never compared.
        if (auto* found = FindAllChildByName(child.get(), findname)) return found;
    }
    return nullptr;
}

void utility::SetLayer(Engine::SceneObject* go, int layer)
{
    if (!go) return;
    go->SetLayer(layer);
    for (const auto& child : go->Children()) SetLayer(child.get(), layer);
}

void utility::RemoveComponent(Engine::SceneObject* go, const std::string& component)
{
    if (!go) return;
    if (auto* found = go->FindComponentByName(component)) Engine::Destroy(found);
}

Engine::Component* utility::GetOrAddComponent(Engine::SceneObject* go, const Engine::ComponentType& type)
{
    // Types are matched by full name. A destroyed component does not count as present, so a new
    // one is attached in its place.
    for (const auto& c : go->Components())
        if (!c->IsDestroyed() && type.fullName == c->FullName()) return c.get();
    if (!type.create) return nullptr;
    return go->Attach(type.create());
}

float utility::GetAngle(const Engine::Vector3& fromPosition, const Engine::Vector3& toPosition)
{
    // Only x and z matter, height is ignored. Zero degrees points along positive x: from the
    // origin to (0, 0, 1) gives 90.
    float degrees = std::atan2(toPosition.z - fromPosition.z, toPosition.x - fromPosition.x) * 57.29578f;
    return Reduce(degrees, 360.0f);
}

float utility::GetAngleR(const Engine::Vector3& fromPosition, const Engine::Vector3& toPosition)
{
    float radians = std::atan2(toPosition.z - fromPosition.z, toPosition.x - fromPosition.x);
    return Reduce(radians, 6.2831855f);
}
