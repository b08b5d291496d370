// The record of driven properties: which properties of which UI rectangles a layout component
// (a group, a size fitter, a scroll view) currently sets, so that nothing else fights it over
// them and tools can show them as taken. A component keeps one record, adds to it as it lays out
// and clears it when it starts over or is disabled. Main thread only.
#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <vector>

namespace Engine::UI {

class UIRectangle;

// Properties of a UI rectangle, as flags.
enum class DrivenProperties : std::uint32_t {
    None = 0,
    AnchoredPositionX = 1u << 0,
    AnchoredPositionY = 1u << 1,
    AnchoredPositionZ = 1u << 2,
    Rotation = 1u << 3,
    ScaleX = 1u << 4,
    ScaleY = 1u << 5,
    ScaleZ = 1u << 6,
    AnchorMinX = 1u << 7,
    AnchorMinY = 1u << 8,
    AnchorMaxX = 1u << 9,
    AnchorMaxY = 1u << 10,
    SizeDeltaX = 1u << 11,
    SizeDeltaY = 1u << 12,
    PivotX = 1u << 13,
    PivotY = 1u << 14,

    AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
    AnchoredPosition3D = AnchoredPosition | AnchoredPositionZ,
    Scale = ScaleX | ScaleY | ScaleZ,
    AnchorMin = AnchorMinX | AnchorMinY,
    AnchorMax = AnchorMaxX | AnchorMaxY,
    Anchors = AnchorMin | AnchorMax,
    SizeDelta = SizeDeltaX | SizeDeltaY,
    Pivot = PivotX | PivotY,
};

constexpr DrivenProperties operator|(DrivenProperties a, DrivenProperties b)
{
    return static_cast<DrivenProperties>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr DrivenProperties operator&(DrivenProperties a, DrivenProperties b)
{
    return static_cast<DrivenProperties>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr DrivenProperties& operator|=(DrivenProperties& a, DrivenProperties b) { return a = a | b; }
// True when every flag of `part` is set in `set`.
constexpr bool Includes(DrivenProperties set, DrivenProperties part) { return (set & part) == part; }

class DrivenPropertiesRecord {
public:
    DrivenPropertiesRecord() = default;
    // A copied component drives nothing until it lays out itself.
    DrivenPropertiesRecord(const DrivenPropertiesRecord&) {}
    DrivenPropertiesRecord& operator=(const DrivenPropertiesRecord&) { return *this; }
    ~DrivenPropertiesRecord() { Clear(); }

    // Notes that the driver drives these properties of the rectangle, on top of what it drives
    // of it already; a rectangle driven by another component is taken over.
    void Add(const Object* driver, UIRectangle* rect, DrivenProperties properties);
    // Releases every rectangle that this record's drivers still drive.
    void Clear();
    // The number of rectangles recorded.
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        Ref<UIRectangle> rect;
        int driver = 0;
    };
    std::vector<Entry> entries_;
};

} // namespace Engine::UI
