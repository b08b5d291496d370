// The page scroll's pagination bullets: one per page under the pagination object, named
// "page_" + index, the current one's highlight shown, a click on one turning to its page; see
// CPageScroll.h.
#include "ui/scroll/CPageScroll.h"

#include "platform/core/Lifetime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/CanvasRenderer.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace ZK_UIFramework::UI {

using Engine::SceneObject;

namespace {

const char* const BulletPrefix = "page_";

} // namespace

void CPageScroll::DistributeBullets()
{
    if (!Pagination || Pagination->ChildCount() < 1) return;
    SceneObject* first = Pagination->Child(0);
    first->SetName(std::string(BulletPrefix) + "0");
    const int count = std::max(Pagination->ChildCount(), _screens);
    for (int i = 0; i < count; ++i) {
        if (i >= _screens) {
            if (i < Pagination->ChildCount()) Pagination->Child(i)->SetActiveSelf(false);
            continue;
        }
        SceneObject* bullet = nullptr;
        if (i < Pagination->ChildCount()) {
            bullet = Pagination->Child(i);
        } else {
            bullet = Engine::Instantiate(first, Pagination.Get());
            bullet->SetName(BulletPrefix + std::to_string(i));
        }
        bullet->SetActiveSelf(true);
        auto* button = bullet->FindComponent<Engine::UI::Button>();
        if (!button) button = bullet->AttachComponent<Engine::UI::Button>();
        button->Clicked().RemoveAllListeners();
        // the page is read back from the clicked bullet's name, so the listener is one and the
        // same for every bullet
        button->Clicked().AddListener(
            Engine::Event<>::Listener::Keyed(this, "onPageItemClickHandler", [this, i] { onPageItemClickHandler(i); }));
    }
}

void CPageScroll::ChangeBulletsInfo(int currentScreen)
{
    if (!Pagination) return;
    const int bullets = std::min(_screens, Pagination->ChildCount());
    for (int i = 0; i < bullets; ++i) {
        SceneObject* bullet = Pagination->Child(i);
        if (bullet->ChildCount() < 1) continue;
        SceneObject* highlight = bullet->Child(0);
        auto* renderer = highlight->FindComponent<Engine::UI::CanvasRenderer>();
        if (!renderer) renderer = highlight->AttachComponent<Engine::UI::CanvasRenderer>();
        renderer->SetAlpha(i == currentScreen ? 1.0f : 0.0f);
    }
}

void CPageScroll::onPageItemClickHandler(int)
{
    Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
    SceneObject* selected = events ? events->SelectedObject() : nullptr;
    if (!selected) return;
    const std::string& name = selected->Name();
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string::npos) return;
    const char* digits = name.data() + underscore + 1;
    const char* end = name.data() + name.size();
    int page = 0;
    // a bullet whose name does not end in digits cannot be clicked to a page
    const auto parsed = std::from_chars(digits, end, page);
    if (parsed.ec != std::errc() || parsed.ptr != end || digits == end) return;
    if (!GlideTo(page)) return;
    ChangeBulletsInfo(page);
    _timeElapsed = 0.0f;
}

} // namespace ZK_UIFramework::UI
