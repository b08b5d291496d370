// Relaying an item's drags to the enclosing scroll view.
#include "ui/widgets/CDragEventDispatcher.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/graphics/Image.h"

// Relays drag events to one scroll view, looked up once in OnCreate and kept for the later
// handlers. The begin and end handlers pass the event on first and then switch the image's ray
// casting.
ENGINE_REGISTER_COMPONENT("Stagehand", CDragEventDispatcher);

void CDragEventDispatcher::OnCreate()
{
    // The walk starts at the parent, so a scroll view on this very object is not taken.
    for (Engine::Transform* up = GetTransform()->Parent(); up; up = up->Parent()) {
        if (auto* view = up->Owner()->FindComponent<Engine::UI::ScrollView>()) {
            scrollRect = view;
            // Looked up only once a view is found; otherwise both references stay empty and the
            // handlers do nothing.
            img = Owner()->FindComponent<Engine::UI::Image>();
            return;
        }
    }
}

void CDragEventDispatcher::OnBeginDrag(Engine::UI::PointerEvent& e)
{
    Engine::UI::ScrollView* view = scrollRect.Get();
    if (!view) return;
    view->OnBeginDrag(e);
    if (Engine::UI::Image* image = img.Get()) image->SetRaycastTarget(false);
}

void CDragEventDispatcher::OnDrag(Engine::UI::PointerEvent& e)
{
    if (Engine::UI::ScrollView* view = scrollRect.Get()) view->OnDrag(e);
}

void CDragEventDispatcher::OnEndDrag(Engine::UI::PointerEvent& e)
{
    Engine::UI::ScrollView* view = scrollRect.Get();
    if (!view) return;
    view->OnEndDrag(e);
    if (Engine::UI::Image* image = img.Get()) image->SetRaycastTarget(true);
}
