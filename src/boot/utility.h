// Helpers of the boot and of the game module: the custom resource pack, the MD5 of a file, and
// scene helpers (hierarchy names, search by name, layers, components by name, angles); the UI
// and tween helpers are in utilityUIHelpers.cpp.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine::UI {
class UIRectangle;
}

class utility {
public:
    // The packaged base-configuration text resource.
    static constexpr const char* GameConfigName = "GameConfig";

    // The most a custom resource pack may inflate to, and so every record in it.
    static constexpr std::size_t MaxCustomPackBytes = std::size_t(256) << 20;

    // The files of a custom resource pack, by name (a later record of a name replaces an earlier
    // one). Raises Engine::IOException for a bad zlib stream or one that inflates to more than
    // maxInflated bytes, and Engine::EndOfStreamException for records that run past the end.
    static std::map<std::string, std::vector<uint8_t>>
    uncompressCustomPack(const std::vector<uint8_t>& byteData, std::size_t maxInflated = MaxCustomPackBytes);
    // A custom resource pack of the records, in order.
    static std::vector<uint8_t>
    compressCustomPack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);
    // The MD5 of a whole file as 32 upper-case hex digits; raises Engine::IOException when unreadable.
    static std::string Md5Sum(const std::string& fullpath);
    // The MD5 of bytes as 32 upper-case hex digits.
    static std::string Md5Of(const std::vector<uint8_t>& bytes);

    // "" for no object, else the names from the root down to it joined by a backslash.
    static std::string GetHierarchy(const Engine::SceneObject* obj);
    // Depth-first by child order, each child compared before its children; null when none.
    static Engine::SceneObject* FindAllChildByName(const Engine::SceneObject* parent, const std::string& findname);
    // Sets the layer of the object and all its descendants.
    static void SetLayer(Engine::SceneObject* go, int layer);
    // Destroys the first component whose type has that (full or short) name, when there is one.
    static void RemoveComponent(Engine::SceneObject* go, const std::string& component);
    // The component of type T on the object, added when missing.
    template <class T>
    static T* GetOrAddComponent(Engine::SceneObject* go)
    {
        if (T* found = go->FindComponent<T>()) return found;
        return go->AttachComponent<T>();
    }
    // The component of a registered type on the object, added when missing; null when the type
    // cannot be created.
    static Engine::Component* GetOrAddComponent(Engine::SceneObject* go, const Engine::ComponentType& type);
    // Direction from one point to another in the horizontal plane, degrees in 0..360.
    static float GetAngle(const Engine::Vector3& fromPosition, const Engine::Vector3& toPosition);
    // The same in radians, in 0..2 pi.
    static float GetAngleR(const Engine::Vector3& fromPosition, const Engine::Vector3& toPosition);

    // --- UI and tween helpers
    // Resizes the rectangle to newSize with its pivot point kept where it is (nothing for null).
    static void SetUIRectSize(Engine::UI::UIRectangle* trans, Engine::Vector2 newSize);
    // Replays every tween on the object and its descendants, inactive ones too: forward from the
    // start, or (forward false) in reverse from the end.
    static void ReplayGroup(Engine::SceneObject* uiobj, bool forward);
    // Replays the tweens on the object itself, as ReplayGroup does.
    static void ReplayTween(Engine::SceneObject* uiobj, bool forward);
    // Disables every tween on the object itself.
    static void StopTween(Engine::SceneObject* uiobj);
};
