// JSON forms of the wire messages. Each message type lists its fields once (name, how to read
// it, whether it is present); encoding stores optional fields through their Set methods so the
// presence bits follow, and decoding prints only what is present.
#include "MessageJson.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <type_traits>

#include "net/FrameIdxInfo.h"
#include "net/PtErrorCode.h"
#include "net/PtKeyFrameCollection.h"
#include "net/PtKeyFrameCollectionList.h"
#include "net/PtLaunchGameData.h"
#include "net/PtLists.h"
#include "net/PtMessagePackage.h"
#include "net/PtRoom.h"
#include "net/PtRoomList.h"
#include "net/PtRoomPlayer.h"
#include "net/PtSearchHostResult.h"

namespace WireTool {

using namespace Net::Pt;

namespace {

// ---- values ----

template <class M>
struct Schema;

// Answers false for everything but a std::vector, whose specialization below answers true;
// FromJson and ToJson test it at compile time to choose element-by-element conversion.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Callers rely on this never returning: after a failed check they go straight on to read the value
// as the type they expect.
[[noreturn]] void Bad(const std::string& field, const std::string& what)
{
    throw JsonInputError("field " + field + ": " + what);
}

// Declared ahead because FromJson hands nested messages to it while it reads its own fields
// through FromJson; this mutual recursion is what handles messages inside lists inside messages.
template <class M>
M MessageFromJson(const Json& j, const std::string& where);
template <class M>
Json MessageToJson(const M& m);

// Picks the conversion from the member's C++ type at compile time. bool is tested before the
// integers because it counts as integral too, and would otherwise accept numbers. Whatever matches
// no branch is taken for a message, so a member of an unsupported type fails to compile for want
// of a Schema. The field argument serves only for error texts.
template <class T>
T FromJson(const Json& j, const std::string& field)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Bad(field, "expects true or false");
        return j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) Bad(field, "expects an integer");
        // The parser keeps a non-negative integer as unsigned and a negative one as signed, so
        // each form is checked in its own 64-bit type. For uint8_t, 300 exceeds 255 and fails
        // here, while -1 goes on to the signed check and fails against the minimum of 0.
        if (j.is_number_unsigned()) {
            const uint64_t v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                Bad(field, std::to_string(v) + " is out of range");
            return static_cast<T>(v);
        }
        const int64_t v = j.get<int64_t>();
        // The upper bound is compared as unsigned and only for positive v: the maximum of uint64_t
        // would turn into -1 as int64_t, and a negative v would turn into a huge number as
        // uint64_t.
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
            Bad(field, std::to_string(v) + " is out of range");
        return static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, float>) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<float>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
            uint32_t bits = 0;
            // Ten characters leave exactly eight hex digits, which fill 32 bits without overflow.
            // from_chars stops at the first character it cannot use, so the end test refuses text
            // such as 0x7fc0zz00, which then drops to the error below.
            if (s.size() == 10 && s.rfind("0x", 0) == 0) {
                auto [end, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), bits, 16);
                if (ec == std::errc() && end == s.data() + s.size()) return std::bit_cast<float>(bits);
            }
            Bad(field, "expects a number, \"NaN\", \"Infinity\", \"-Infinity\" or \"0x\" and 8 hex digits of bits");
        }
        if (!j.is_number()) Bad(field, "expects a number");
        const double d = j.get<double>();
        // Tested while still a double, before narrowing: 1e39 is refused, while 0.1 passes and is
        // rounded to the nearest float.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) Bad(field, "is out of float range");
        return static_cast<float>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Bad(field, "expects a string");
        return j.get<std::string>();
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        if (!j.is_array()) Bad(field, "expects an array of byte values");
        std::vector<uint8_t> out;
        out.reserve(j.size());
        // The index goes into the field name, so 256 as the third byte of Content is reported as
        // field Content[2]: 256 is out of range.
        for (size_t i = 0; i < j.size(); ++i)
            out.push_back(FromJson<uint8_t>(j[i], field + "[" + std::to_string(i) + "]"));
        return out;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) Bad(field, "expects an array");
        T out;
        out.reserve(j.size());
        // Each element goes back through FromJson, so the elements may be numbers, strings,
        // further vectors or messages.
        for (size_t i = 0; i < j.size(); ++i)
            out.push_back(FromJson<typename T::value_type>(j[i], field + "[" + std::to_string(i) + "]"));
        return out;
    } else {
        return MessageFromJson<T>(j, field);
    }
}

// A float as the shortest decimal that reads back to the same bits; the values JSON has no
// number for as strings.
Json FloatToJson(float f)
{
    if (std::isnan(f)) {
        // Only the bit pattern of the default quiet NaN may print as NaN, since FromJson turns
        // that word into exactly this pattern. Any other NaN would lose its payload or sign, so it
        // prints as 0x and eight padded digits, the ten characters FromJson looks for.
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        if (bits == std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN())) return "NaN";
        char text[16];
        std::snprintf(text, sizeof text, "0x%08x", bits);
        return text;
    }
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, f);
    // Widening alone would print 0.1f as 0.10000000149011612. The shortest text for that float is
    // 0.1, and the double read from it prints as 0.1 again. The exact widened value stays as the
    // fallback.
    double d = static_cast<double>(f);
    if (ec == std::errc()) {
        const double shortest = std::strtod(std::string(text, end).c_str(), nullptr);
        // Bits are compared rather than values so that the sign of -0.0 counts too; the short form
        // is taken only if narrowing it, as FromJson will do, gives back the same float.
        if (std::bit_cast<uint32_t>(static_cast<float>(shortest)) == std::bit_cast<uint32_t>(f)) d = shortest;
    }
    return d;
}

// The mirror of FromJson, with the same choice by type; a byte vector needs no branch of its own
// here, as its elements are handled like those of other vectors.
template <class T>
Json ToJson(const T& v)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, uint8_t>) {
        return static_cast<unsigned>(v);
    } else if constexpr (std::is_integral_v<T>) {
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(v);
    } else if constexpr (IsVector<T>::value) {
        // Started as an array because a default Json is null: an empty vector has to print as []
        // for FromJson to accept it again.
        Json out = Json::array();
        for (const auto& e : v) out.push_back(ToJson(e));
        return out;
    } else {
        return MessageToJson(v);
    }
}

// ---- fields ----

template <class M>
struct FieldDef {
    // Both the JSON key and the name used in error texts; it is matched exactly, including case.
    std::string name;
    std::function<void(M&, const Json&)> set;
    std::function<bool(const M&)> has; // empty: always present
    std::function<Json(const M&)> get;
};

// An optional field, stored through its Set method.
template <class M, class T>
FieldDef<M> Optional(const char* name, T M::*field, M& (M::*setter)(T), bool (M::*has)() const)
{
    // The lambdas copy the name pointer, not the text, so the name must outlive the table; the
    // macros below pass string literals. T is deduced from both the member and its setter, so the
    // two must agree on the type or the call does not compile.
    return {name, [=](M& m, const Json& j) { (m.*setter)(FromJson<T>(j, name)); },
            [=](const M& m) { return (m.*has)(); }, [=](const M& m) { return ToJson(m.*field); }};
}

// A field of a message without a presence byte.
template <class M, class T>
FieldDef<M> Plain(const char* name, T M::*field)
{
    return {name,
            [=](M& m, const Json& j) { m.*field = FromJson<T>(j, name); },
            {},
            [=](const M& m) { return ToJson(m.*field); }};
}

// Holds for messages with an accessible __tag__ member. For other messages that key gets no
// special treatment and is refused as an unknown field.
template <class M>
concept Tagged = requires(M m) { m.__tag__; };

// Walks the keys of the input rather than the schema, so a misspelt key is an error while a field
// left out keeps what the default constructor gave it. The where argument names the place only if
// j is no object; an error inside a nested message names just the inner field, without the path to
// it.
template <class M>
M MessageFromJson(const Json& j, const std::string& where)
{
    if (!j.is_object())
        throw JsonInputError((where.empty() ? std::string("input") : "field " + where) + ": expects an object");
    M m;
    const auto& fields = Schema<M>::Fields();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if constexpr (Tagged<M>) {
            // Passed over here and applied after the loop, so that its position among the keys
            // makes no difference.
            if (it.key() == "__tag__") continue;
        }
        const FieldDef<M>* def = nullptr;
        for (const auto& f : fields)
            if (f.name == it.key()) def = &f;
        if (!def) throw JsonInputError("unknown field " + it.key() + " of " + Schema<M>::Name);
        def->set(m, it.value());
    }
    if constexpr (Tagged<M>) {
        // a given tag replaces whatever the Set methods made of it
        if (j.contains("__tag__")) m.__tag__ = FromJson<uint8_t>(j["__tag__"], "__tag__");
    }
    return m;
}

// Keys come out in schema order, after the tag if there is one, because ordered_json keeps the
// order of insertion.
template <class M>
Json MessageToJson(const M& m)
{
    // An explicit object, so that a message with no field present prints as {} and not as null.
    Json j = Json::object();
    if constexpr (Tagged<M>) j["__tag__"] = static_cast<unsigned>(m.__tag__);
    // An empty has must be tested before it is called, since calling an empty std::function
    // throws.
    for (const auto& f : Schema<M>::Fields())
        if (!f.has || f.has(m)) j[f.name] = f.get(m);
    return j;
}

// ---- the catalogue ----

#define OPTIONAL(M, Name) Optional(#Name, &M::Name, &M::Set##Name, &M::Has##Name)
// The key is the member name turned into text, so renaming a member also changes the JSON that the
// tool reads and writes.
#define PLAIN(M, Name) Plain(#Name, &M::Name)

// A specialization must be declared before code that would instantiate it, so the schema of a
// nested message belongs above that of the message holding it. The table is a local static, built
// on the first call and shared by later ones.
template <>
struct Schema<PtErrorCode> {
    static constexpr const char* Name = "PtErrorCode";
    static const std::vector<FieldDef<PtErrorCode>>& Fields()
    {
        static const std::vector<FieldDef<PtErrorCode>> f = {OPTIONAL(PtErrorCode, Id)};
        return f;
    }
};

// All fields are plain, so decoding prints each of them, and encoding cannot tell a field left out
// from one given its default value.
template <>
struct Schema<FrameIdxInfo> {
    static constexpr const char* Name = "FrameIdxInfo";
    static const std::vector<FieldDef<FrameIdxInfo>>& Fields()
    {
        static const std::vector<FieldDef<FrameIdxInfo>> f = {PLAIN(FrameIdxInfo, Cmd), PLAIN(FrameIdxInfo, EntityId),
                                                              PLAIN(FrameIdxInfo, ParamsContent)};
        return f;
    }
};

template <>
struct Schema<PtKeyFrameCollection> {
    static constexpr const char* Name = "PtKeyFrameCollection";
    static const std::vector<FieldDef<PtKeyFrameCollection>>& Fields()
    {
        static const std::vector<FieldDef<PtKeyFrameCollection>> f = {PLAIN(PtKeyFrameCollection, FrameIdx),
                                                                      PLAIN(PtKeyFrameCollection, KeyFrames),
                                                                      PLAIN(PtKeyFrameCollection, Verified)};
        return f;
    }
};

template <>
struct Schema<PtKeyFrameCollectionList> {
    static constexpr const char* Name = "PtKeyFrameCollectionList";
    static const std::vector<FieldDef<PtKeyFrameCollectionList>>& Fields()
    {
        static const std::vector<FieldDef<PtKeyFrameCollectionList>> f = {
            OPTIONAL(PtKeyFrameCollectionList, CurrentFrameIndex), OPTIONAL(PtKeyFrameCollectionList, Elements)};
        return f;
    }
};

template <>
struct Schema<PtLaunchGameData> {
    static constexpr const char* Name = "PtLaunchGameData";
    static const std::vector<FieldDef<PtLaunchGameData>>& Fields()
    {
        static const std::vector<FieldDef<PtLaunchGameData>> f = {OPTIONAL(PtLaunchGameData, RSAddress),
                                                                  OPTIONAL(PtLaunchGameData, RSPort),
                                                                  OPTIONAL(PtLaunchGameData, MapId),
                                                                  OPTIONAL(PtLaunchGameData, ConnectionKey),
                                                                  OPTIONAL(PtLaunchGameData, IsStandaloneMode),
                                                                  OPTIONAL(PtLaunchGameData, PlayerNumber)};
        return f;
    }
};

template <>
struct Schema<PtRoomPlayer> {
    static constexpr const char* Name = "PtRoomPlayer";
    static const std::vector<FieldDef<PtRoomPlayer>>& Fields()
    {
        static const std::vector<FieldDef<PtRoomPlayer>> f = {
            OPTIONAL(PtRoomPlayer, EntityId), OPTIONAL(PtRoomPlayer, TeamId),   OPTIONAL(PtRoomPlayer, NickName),
            OPTIONAL(PtRoomPlayer, UserId),   OPTIONAL(PtRoomPlayer, Password), OPTIONAL(PtRoomPlayer, Status),
            OPTIONAL(PtRoomPlayer, Type),     OPTIONAL(PtRoomPlayer, Color)};
        return f;
    }
};

template <>
struct Schema<PtRoom> {
    static constexpr const char* Name = "PtRoom";
    static const std::vector<FieldDef<PtRoom>>& Fields()
    {
        static const std::vector<FieldDef<PtRoom>> f = {
            OPTIONAL(PtRoom, RoomId),          OPTIONAL(PtRoom, Status),         OPTIONAL(PtRoom, MapId),
            OPTIONAL(PtRoom, RoomOwnerUserId), OPTIONAL(PtRoom, MaxPlayerCount), OPTIONAL(PtRoom, Players)};
        return f;
    }
};

template <>
struct Schema<PtRoomList> {
    static constexpr const char* Name = "PtRoomList";
    static const std::vector<FieldDef<PtRoomList>>& Fields()
    {
        static const std::vector<FieldDef<PtRoomList>> f = {OPTIONAL(PtRoomList, Rooms)};
        return f;
    }
};

template <>
struct Schema<PtSearchHostResult> {
    static constexpr const char* Name = "PtSearchHostResult";
    static const std::vector<FieldDef<PtSearchHostResult>>& Fields()
    {
        static const std::vector<FieldDef<PtSearchHostResult>> f = {PLAIN(PtSearchHostResult, connectKey),
                                                                    PLAIN(PtSearchHostResult, hashCode)};
        return f;
    }
};

// One schema serves every element type, with the elements converted by FromJson and ToJson for T.
// The name is shared as well, so an unknown key is reported as being of list message, whichever
// list type was asked for.
template <class T>
struct Schema<PtListMessage<T>> {
    using M = PtListMessage<T>;
    static inline const char* Name = "list message";
    static const std::vector<FieldDef<M>>& Fields()
    {
        static const std::vector<FieldDef<M>> f = {OPTIONAL(M, Elements)};
        return f;
    }
};

#undef OPTIONAL
#undef PLAIN

// ---- the envelope ----

std::vector<uint8_t> EncodePackage(const Json& j)
{
    if (!j.is_object()) throw JsonInputError("input: expects an object");
    uint16_t id = 0;
    // Keeps a missing Content apart from an empty one: without the key Build gets no value, with
    // [] it gets an empty vector. A missing MessageId is encoded as 0.
    std::optional<std::vector<uint8_t>> content;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "MessageId") id = FromJson<uint16_t>(it.value(), "MessageId");
        else if (it.key() == "Content") content = FromJson<std::vector<uint8_t>>(it.value(), "Content");
        else throw JsonInputError("unknown field " + it.key() + " of PtMessagePackage");
    }
    return Net::PtMessagePackage::Write(Net::PtMessagePackage::Build(id, std::move(content)));
}

Json DecodePackage(std::span<const uint8_t> bytes)
{
    auto package = Net::PtMessagePackage::Read(bytes);
    Json j = Json::object();
    j["MessageId"] = package.MessageId;
    // HasContent alone decides whether the key appears, so content of no bytes still prints as [].
    if (package.HasContent) j["Content"] = ToJson(package.Content().value_or(std::vector<uint8_t>{}));
    return j;
}

// Hides the message type behind two functions, so that messages of unrelated classes can sit in
// one table and be picked by name at run time.
struct Codec {
    std::function<std::vector<uint8_t>(const Json&)> encode;
    std::function<Json(std::span<const uint8_t>)> decode;
};

// Needs a Schema for M and static Write and Read functions in M. The empty place name makes a
// top-level value that is no object read as input: expects an object.
template <class M>
Codec CodecOf()
{
    return {[](const Json& j) { return M::Write(MessageFromJson<M>(j, "")); },
            [](std::span<const uint8_t> b) { return MessageToJson(M::Read(b)); }};
}

// The single list of supported types: lookup, validation and the help text all derive from it, in
// this order. The envelope has no Schema and brings its own pair of functions.
const std::vector<std::pair<std::string, Codec>>& Codecs()
{
    static const std::vector<std::pair<std::string, Codec>> codecs = {
        {"PtErrorCode", CodecOf<PtErrorCode>()},
        {"FrameIdxInfo", CodecOf<FrameIdxInfo>()},
        {"PtKeyFrameCollection", CodecOf<PtKeyFrameCollection>()},
        {"PtKeyFrameCollectionList", CodecOf<PtKeyFrameCollectionList>()},
        {"PtLaunchGameData", CodecOf<PtLaunchGameData>()},
        {"PtRoom", CodecOf<PtRoom>()},
        {"PtRoomPlayer", CodecOf<PtRoomPlayer>()},
        {"PtRoomList", CodecOf<PtRoomList>()},
        {"PtSearchHostResult", CodecOf<PtSearchHostResult>()},
        {"PtFloatList", CodecOf<PtFloatList>()},
        {"PtInt16List", CodecOf<PtInt16List>()},
        {"PtInt32List", CodecOf<PtInt32List>()},
        {"PtUInt16List", CodecOf<PtUInt16List>()},
        {"PtUInt32List", CodecOf<PtUInt32List>()},
        {"PtStringList", CodecOf<PtStringList>()},
        {"PtMessagePackage", {EncodePackage, DecodePackage}},
    };
    return codecs;
}

// The reference points into the static table and stays valid until the program ends.
const Codec& CodecFor(const std::string& type)
{
    for (const auto& [name, codec] : Codecs())
        if (name == type) return codec;
    throw JsonInputError("unknown message type " + type);
}

} // namespace

// Copied from the codec table once, on the first call, so the names cannot drift from what can be
// encoded and decoded.
const std::vector<std::string>& TypeNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Codecs()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

bool IsKnownType(const std::string& type)
{
    for (const auto& name : TypeNames())
        if (name == type) return true;
    return false;
}

// An unknown type throws JsonInputError before the object is looked at.
std::vector<uint8_t> EncodeJson(const std::string& type, const Json& object) { return CodecFor(type).encode(object); }

Json DecodeToJson(const std::string& type, std::span<const uint8_t> bytes) { return CodecFor(type).decode(bytes); }

} // namespace WireTool
