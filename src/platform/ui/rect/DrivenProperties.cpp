// The record of driven properties, kept on the rectangles themselves.
#include "platform/ui/rect/DrivenProperties.h"

#include "platform/ui/rect/UIRectangle.h"

namespace Engine::UI {

void DrivenPropertiesRecord::Add(const Object* driver, UIRectangle* rect, DrivenProperties properties)
{
    if (!driver || !rect) return;
    int id = driver->InstanceId();
    if (rect->drivenBy_ == id) {
        // recorded already (a rectangle names its driver only while that driver's record holds it)
        rect->driven_ |= properties;
        return;
    }
    rect->drivenBy_ = id;
    rect->driven_ = properties;
    entries_.push_back({Ref<UIRectangle>(rect), id});
}

void DrivenPropertiesRecord::Clear()
{
    for (const Entry& e : entries_) {
        UIRectangle* rect = e.rect.Get();
        if (!rect || rect->drivenBy_ != e.driver) continue;
        rect->drivenBy_ = 0;
        rect->driven_ = DrivenProperties::None;
    }
    entries_.clear();
}

} // namespace Engine::UI
