// How a concrete recycling list wires itself from the names of its children when it is created,
// so that a list is assembled in a scene without references set by hand. Names are compared
// case-sensitively with every underscore removed ("_Template_B" is a template), except the
// viewport's, which is compared ignoring case with its underscores kept ("View_Port" is not one).
#include "platform/ui/controls/Scrollbar.h"
#include "ui/scroll/CLoopScrollRect.h"

#include <algorithm>
#include <cctype>

namespace ZK_UIFramework::UI {

using Engine::SceneObject;
using Engine::UI::UIRectangle;

namespace {

std::string WithoutUnderscores(std::string name)
{
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

void CLoopScrollRect::WireFromChildNames(bool vertical)
{
    directionSign = vertical ? -1 : 1;
    SetHorizontal(!vertical);
    SetVertical(vertical);
    SetViewport(Rectangle());
    itemTemplates.clear();
    for (const auto& child : std::vector<std::shared_ptr<SceneObject>>(Owner()->Children())) {
        const std::string name = WithoutUnderscores(child->Name());
        if (StartsWith(name, "Template")) {
            itemTemplates.emplace_back(child.get());
            child->SetActiveSelf(false);
        } else if (StartsWith(name, "Content")) {
            SetContent(UIRectangle::Of(child.get()));
        } else if (StartsWithIgnoringCase(child->Name(), "ViewPort")) {
            SetViewport(UIRectangle::Of(child.get()));
            for (const auto& inner : child->Children())
                if (StartsWith(WithoutUnderscores(inner->Name()), "Content")) SetContent(UIRectangle::Of(inner.get()));
        } else if (StartsWith(name, "Scb")) {
            auto* bar = child->FindComponent<Engine::UI::Scrollbar>();
            if (vertical) {
                verticalScrollbar(bar);
                SetVerticalScrollbarVisibility(ScrollbarVisibility::AutoHide);
            } else {
                horizontalScrollbar(bar);
                SetHorizontalScrollbarVisibility(ScrollbarVisibility::AutoHide);
            }
        }
    }
    if (!itemTemplates.empty()) itemTemplate = itemTemplates.front();
}

} // namespace ZK_UIFramework::UI
