// The click listener: put on any object that a ray cast can hit, it hands every primary click to
// one callback, with a list whose first element is the clicked object (a Ref<SceneObject>) and
// whose other elements are the extra arguments given to it. Older screens hook their masks and
// buttons to clicks this way, without a button.
// Main thread only: clicks come in the input stage.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/base/Callback.h"
#include "platform/ui/events/UIEvents.h"

#include <any>
#include <vector>

namespace Engine::UI {

// What a click listener hands its callback: the clicked object first, then the extra arguments.
using ClickArguments = std::vector<std::any>;

class ClickListener final : public Component, public IClickReceiver {
    ENGINE_COMPONENT(ClickListener, "Engine.UI.ClickListener")
public:
    using ClickCallback = Callback<void(const ClickArguments&)>;

    ClickListener() = default;
    ClickListener(const ClickListener& other) = default;

    // The object's click listener, attached when it has none (null for a null object).
    static ClickListener* Get(SceneObject* object);
    // The clicked object of a click listener's list, or null.
    static SceneObject* ClickedObject(const ClickArguments& list);

    // The callback of every click, or an empty one.
    const ClickCallback& OnClick() const { return onClick_; }
    // Replaces the callback (an empty one: clicks go nowhere).
    void SetOnClick(ClickCallback callback) { onClick_ = std::move(callback); }
    // The arguments that follow the clicked object in the list.
    const ClickArguments& ExtraArguments() const { return extra_; }
    void SetExtraArguments(ClickArguments extra) { extra_ = std::move(extra); }

    // Calls the callback, when there is one, for a click with the primary button.
    void OnPointerClick(PointerEvent& e) override;

private:
    ClickCallback onClick_;
    ClickArguments extra_;
};

} // namespace Engine::UI
