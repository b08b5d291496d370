// The cell cache of the recycling list: the cache object, cells taken from it or copied from a
// template, their names, and parking. Cells are moved between the content and the cache and are
// never destroyed or deactivated.
#include "platform/core/Debug.h"
#include "platform/core/Lifetime.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "ui/scroll/CLoopScrollRect.h"

#include <cctype>
#include <cmath>

namespace ZK_UIFramework::UI {

using Engine::SceneObject;
using Engine::UI::UIRectangle;

namespace {

// Far outside any view: parked cells stay active but are never seen.
constexpr Engine::Vector3 ParkingPosition{10000.0f, 0.0f, 0.0f};

// The part of a cell's name before its first underscore: the template it was copied from.
std::string TemplateNameOf(const std::string& cellName) { return cellName.substr(0, cellName.find('_')); }

} // namespace

// Swaps every underscore that is followed by digits, together with those digits, for the new index
// and copies the rest: "Row_3(7)" with index 12 becomes "Row_12(7)". A name without such a run
// comes back unchanged.
std::string CLoopScrollRect::NameForIndex(const std::string& name, int index)
{
    const std::string replacement = "_" + std::to_string(index);
    std::string result;
    result.reserve(name.size() + 8);
    for (std::size_t i = 0; i < name.size();) {
        std::size_t digits = i + 1;
        // The cast matters because std::isdigit is undefined for negative char values, which
        // non-ASCII name bytes can give.
        while (name[i] == '_' && digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
            ++digits;
        if (name[i] == '_' && digits > i + 1) {
            result += replacement;
            i = digits;
        } else {
            result += name[i++];
        }
    }
    return result;
}

// Runs lazily from the methods that need the cache, and does nothing once one exists. Without a
// content the new object is destroyed and _rootCache stays empty, so a later call tries again.
void CLoopScrollRect::Init()
{
    if (_rootCache) return;
    SceneObject* cache = UIRectangle::CreateObject("root_cache");
    Engine::Debug::Log("CLoopScrollRect Init");
    UIRectangle* contentRect = Content();
    if (!contentRect) {
        Engine::DestroyImmediate(cache);
        return;
    }
    // The cache becomes a sibling of the content, not a child, because the row operations take the
    // content's child count as the number of cells shown.
    SceneObject* viewSide = contentRect->Owner()->Parent();
    cache->SetParent(viewSide, Engine::ParentPlacement::KeepLocal);
    cache->SetActiveSelf(true);
    // Set after parenting, since a local position is relative to the parent.
    cache->GetTransform()->SetLocalPosition(ParkingPosition);
    _rootCache = cache;
    if (SceneObject* templ = itemTemplate.Get()) {
        templ->SetActiveSelf(false);
        templ->SetParent(viewSide, Engine::ParentPlacement::KeepLocal);
    }
    m_FocusTo = -1;
}

// Leaves itemTypeStart and itemTypeEnd to the caller. Null means that no cell could be supplied,
// and NewItemAtStart and NewItemAtEnd then end their row.
UIRectangle* CLoopScrollRect::InstantiateNextItem(int itemIdx)
{
    if (!_rootCache) Init();
    SceneObject* cache = _rootCache.Get();
    UIRectangle* contentRect = Content();
    if (!cache || !contentRect) return nullptr;
    // An empty name, from no callback or from its answer, accepts whichever parked cell comes
    // first.
    std::string name;
    if (itemSelectCallback) name = itemSelectCallback(itemIdx);

    SceneObject* cell = nullptr;
    for (const auto& parked : cache->Children()) {
        if (name.empty() || TemplateNameOf(parked->Name()) == name) {
            cell = parked.get();
            break;
        }
    }
    // Reparenting waits until the search loop is over, because it changes the child list being
    // walked.
    if (cell) {
        cell->SetName(NameForIndex(cell->Name(), itemIdx));
        cell->SetParent(contentRect->Owner(), Engine::ParentPlacement::KeepLocal);
    } else {
        if (!name.empty()) {
            for (const auto& templ : itemTemplates)
                if (templ && templ->Name() == name) {
                    // The choice persists: later requests without a name copy this template too,
                    // and FocusTo measures it when the content has no cells.
                    itemTemplate = templ;
                    break;
                }
        }
        SceneObject* templ = itemTemplate.Get();
        // An unknown name yields no cell rather than one of the wrong kind.
        if (!templ || (!name.empty() && templ->Name() != name)) return nullptr;
        cell = Engine::Instantiate(templ, contentRect->Owner());
        // Template "Row", index 4 and counter 9 give "Row_4(9)". The number in brackets survives
        // later renaming, and the part before the underscore lets the cache search match the cell
        // again.
        cell->SetName(templ->Name() + "_" + std::to_string(itemIdx) + "(" + std::to_string(_cacheIndex) + ")");
        ++_cacheIndex;
    }
    if (!cell->IsActiveInHierarchy()) cell->SetActiveSelf(true);
    UIRectangle* rect = UIRectangle::Of(cell);
    // Bound last, so the callback receives a cell already named and placed under the content.
    RefreshItem(rect, itemIdx);
    return rect;
}

void CLoopScrollRect::RefreshItem(UIRectangle* target, int index)
{
    if (itemUpdateCallback && target) itemUpdateCallback(target->Owner(), index);
}

// Only the parent changes: the cell keeps its old name until reuse, and the index range is the
// caller's to adjust. The callback runs after the move.
void CLoopScrollRect::RecycleItem(UIRectangle* target)
{
    if (!_rootCache) Init();
    if (!target) return;
    if (SceneObject* cache = _rootCache.Get()) target->Owner()->SetParent(cache, Engine::ParentPlacement::KeepLocal);
    if (itemRecycleCallback) itemRecycleCallback(target->Owner());
}

void CLoopScrollRect::RecycleAllChildren()
{
    UIRectangle* contentRect = Content();
    if (!contentRect) return;
    while (contentRect->Owner()->ChildCount() > 0) {
        const int before = contentRect->Owner()->ChildCount();
        // Always child 0, as each departure shifts the remaining cells down.
        RecycleItem(UIRectangle::Of(contentRect->Owner()->Child(0)));
        // without a cache the cell cannot leave; stop rather than spin
        if (contentRect->Owner()->ChildCount() == before) break;
    }
}

// --- layout values of the content

float CLoopScrollRect::contentSpacing()
{
    // A negative value means not read yet; after the first read the layout group is not consulted
    // again.
    if (m_ContentSpacing >= 0.0f) return m_ContentSpacing;
    m_ContentSpacing = 0.0f;
    if (UIRectangle* contentRect = Content()) {
        SceneObject* owner = contentRect->Owner();
        if (auto* stack = owner->FindComponent<Engine::UI::StackLayoutGroup>()) m_ContentSpacing = stack->Spacing();
        // Checked second, so a grid's spacing wins over a stack's.
        if (auto* grid = owner->FindComponent<Engine::UI::GridLayoutGroup>()) {
            m_GridLayout = grid;
            m_ContentSpacing = std::fabs(GetDimension(grid->Spacing()));
        }
    }
    return m_ContentSpacing;
}

int CLoopScrollRect::contentPadding()
{
    if (m_ContentPadding >= 0) return m_ContentPadding;
    m_ContentPadding = 0;
    if (UIRectangle* contentRect = Content())
        if (auto* group = contentRect->Owner()->FindComponent<Engine::UI::LayoutGroup>())
            m_ContentPadding = Horizontal() ? group->GetPadding().left : group->GetPadding().top;
    return m_ContentPadding;
}

int CLoopScrollRect::contentConstraintCount()
{
    // Zero or less means not read yet. Without a grid the count is 1, a plain list; with 3,
    // FocusToIndexImplement puts index 7 in row 2.
    if (m_ContentConstraintCount > 0) return m_ContentConstraintCount;
    m_ContentConstraintCount = 1;
    if (UIRectangle* contentRect = Content())
        if (auto* grid = contentRect->Owner()->FindComponent<Engine::UI::GridLayoutGroup>())
            m_ContentConstraintCount = grid->ConstraintCount();
    return m_ContentConstraintCount;
}

void CLoopScrollRect::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    ScrollCore::VisitReferences(visitor);
    visitor(itemTemplate);
    for (auto& templ : itemTemplates) visitor(templ);
    visitor(m_GridLayout);
    visitor(_rootCache);
}

} // namespace ZK_UIFramework::UI
