// The spread layout's steps: filling the column, spreading and folding the small grid, and
// keeping the content's height in step.
#include "ui/widgets/CVertialSpreadLayout.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/layout/GridLayoutGroup.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/UIRectangle.h"

namespace ZK_UIFramework::UI {

using Engine::SceneObject;
using Engine::Transform;
using Engine::UI::UIRectangle;

// Builds an accordion out of pooled entries. SetBigCount fills the column; OnClickBigOne then
// moves the one small container behind the clicked entry, refills it and corrects the content's
// height by the difference from the last spread. The last place and the last spread height carry
// over from click to click, so each spread is worked out relative to the one before. Both caches
// are made on first use, and entries return to them before new ones are drawn.
ENGINE_REGISTER_COMPONENT("ZK_UIFramework", CVertialSpreadLayout);

CVertialSpreadLayout::CVertialSpreadLayout(const CVertialSpreadLayout& other)
    : Component(other), BigOneTempl(other.BigOneTempl), SmallOneTempl(other.SmallOneTempl), Content(other.Content),
      BigParent(other.BigParent), SmallParent(other.SmallParent), showBigoneFunc(other.showBigoneFunc),
      showSmallFunc(other.showSmallFunc), m_totoalShowCnt(other.m_totoalShowCnt)
{
}

void CVertialSpreadLayout::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    visitor(BigOneTempl);
    visitor(SmallOneTempl);
    visitor(Content);
    visitor(BigParent);
    visitor(SmallParent);
    visitor(mLastSlectBigGo);
    visitor(m_smallRect);
    visitor(m_canvas);
    visitor(m_samllRectGrid);
}

void CVertialSpreadLayout::OnCreate()
{
    SceneObject* small = Owner()->FindChild(s_SmallContentName);
    m_smallRect = small ? UIRectangle::Ensure(small) : nullptr;
    // Under the content the container becomes a sibling of the big entries, which lets a sibling
    // index place it between them.
    if (small && Content) small->SetParent(Content->Owner(), Engine::ParentPlacement::KeepWorld);
    m_canvas = Owner()->FindComponent<Engine::UI::Canvas>();
    m_samllRectGrid = small ? small->FindComponent<Engine::UI::GridLayoutGroup>() : nullptr;
    mLastSlectBigGo = nullptr;
    m_lastSpreadHeight = 0.0f;
    m_lastSibindex = 0;
}

void CVertialSpreadLayout::EnsureCaches()
{
    // Both caches are made together, so testing one is enough. The templates and parking parents
    // are passed on only this once; changing those fields later does not reach the caches.
    if (m_bigGoCache) return;
    m_bigGoCache = std::make_unique<SpreadCache>();
    m_bigGoCache->InitCache(BigOneTempl.Get(), BigParent.Get());
    m_smallGoCache = std::make_unique<SpreadCache>();
    m_smallGoCache->InitCache(SmallOneTempl.Get(), SmallParent.Get());
}

void CVertialSpreadLayout::SetBigCount(int bigCount)
{
    EnsureCaches();
    if (!Content) return;
    // The container is spared by name; otherwise it would be parked in the cache of big entries.
    ClearChildsExceptName(Content.Get(), s_SmallContentName);
    for (int index = 0; index < bigCount; ++index) {
        SceneObject* entry = SpawnGobj(*m_bigGoCache, Content.Get());
        if (entry && showBigoneFunc) showBigoneFunc(entry, index);
    }
    UpdateViewContentRectHeight(static_cast<float>(bigCount) * 100.0f);
}

void CVertialSpreadLayout::OnClickBigOne(SceneObject* gobj, int spreadCnt)
{
    // Undoes FolderSpread, which switches off this same object.
    if (Engine::UI::GridLayoutGroup* grid = m_samllRectGrid.Get()) grid->Owner()->SetActiveSelf(true);
    OnSpreadBigOne(gobj, spreadCnt);
    mLastSlectBigGo = gobj;
}

void CVertialSpreadLayout::OnSpreadBigOne(SceneObject* gobj, int spreadCnt)
{
    UIRectangle* small = m_smallRect.Get();
    if (!Content || !small || !gobj) return;
    EnsureCaches();
    float height = Content->Size().y;
    small->Owner()->SetActiveSelf(true);

    // right after the clicked entry: when the container was before it, the entry's place counted it
    int place = gobj->SiblingIndex();
    // With the container at 1 and the clicked entry at 3, the place stays 3: the entry slips to 2
    // when the container leaves its old slot. Clicking the entry at 0 next, 3 >= 0 holds and the
    // place becomes 1.
    if (m_lastSibindex >= place) place += 1;
    m_lastSibindex = place;
    small->Owner()->SetSiblingIndex(place);

    // Returns the previous small entries first, so that the loop below can draw from them again.
    ClearSmallChilds(small);
    for (int idx = 0; idx < spreadCnt; ++idx) {
        SceneObject* entry = SpawnGobj(*m_smallGoCache, small);
        if (entry && showSmallFunc) showSmallFunc(entry, idx);
    }

    // the rows of cells and the gaps between them, and the top padding (the bottom one not)
    Engine::UI::GridLayoutGroup* grid = m_samllRectGrid.Get();
    float spacing = grid ? grid->Spacing().y : 0.0f;
    float cell = grid ? grid->CellSize().y : 0.0f;
    float top = grid ? static_cast<float>(grid->GetPadding().top) : 0.0f;
    // Each small entry counts as a row of its own: 3 entries with spacing 10, cell height 60 and
    // top padding 5 give 20 + 180 + 5 = 205.
    float spreadHeight = spacing * static_cast<float>(spreadCnt - 1) + cell * static_cast<float>(spreadCnt) + top;
    // Must be read before UpdateSmallRectHeight overwrites the field, or the difference below
    // would be zero.
    float previous = m_lastSpreadHeight;
    UpdateSmallRectHeight(spreadHeight);
    // Content at 300 with a first spread of 205 becomes 505; a following spread of 135 makes it
    // 505 + 135 - 205 = 435.
    UpdateViewContentRectHeight(height + (spreadHeight - previous));
}

void CVertialSpreadLayout::FolderSpread()
{
    // The last spread height is kept on purpose of the sum: the content still includes it, and the
    // next spread subtracts it.
    if (Engine::UI::GridLayoutGroup* grid = m_samllRectGrid.Get()) grid->Owner()->SetActiveSelf(false);
}

// With 0, a clicked entry at place 1 or later passes its own index to the container, and one at
// place 0 passes 1.
void CVertialSpreadLayout::ResetCom() { m_lastSibindex = 0; }

void CVertialSpreadLayout::UpdateViewContentRectHeight(float curHeight)
{
    if (!Content) return;
    Content->SetSizeAlongAxis(1, curHeight);
    // The group is run by hand here, input first and then placement along axis 1, the axis just
    // resized.
    if (auto* column = Owner()->FindComponent<Engine::UI::VerticalLayoutGroup>()) {
        column->ComputeLayoutInput(0);
        column->SetLayout(1);
    }
}

void CVertialSpreadLayout::UpdateSmallRectHeight(float curHeight)
{
    m_lastSpreadHeight = curHeight;
    UIRectangle* small = m_smallRect.Get();
    if (!small) return;
    small->SetSizeAlongAxis(1, curHeight);
    if (Engine::UI::GridLayoutGroup* grid = m_samllRectGrid.Get()) {
        grid->ComputeLayoutInput(0);
        grid->SetLayout(1);
    }
}

void CVertialSpreadLayout::ClearSmallChilds(Transform* parentTrans)
{
    SceneObject* parent = parentTrans ? parentTrans->Owner() : nullptr;
    if (!parent) return;
    // Runs from the last child down, so that a child leaving the parent does not shift those still
    // to come. The cache must exist by now; OnSpreadBigOne sees to that.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) m_smallGoCache->DespawnGo(parent->Child(i));
}

void CVertialSpreadLayout::ClearChildsExceptName(Transform* parentTrans, const std::string& exceptName)
{
    SceneObject* parent = parentTrans ? parentTrans->Owner() : nullptr;
    if (!parent) return;
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
        SceneObject* child = parent->Child(i);
        if (child->Name() != exceptName) m_bigGoCache->DespawnGo(child);
    }
}

SceneObject* CVertialSpreadLayout::SpawnGobj(SpreadCache& spreadCache, Transform* parent)
{
    SceneObject* entry = spreadCache.SpawnGo();
    if (!entry) return nullptr;
    entry->SetParent(parent ? parent->Owner() : nullptr, Engine::ParentPlacement::KeepWorld);
    // Reset after the change of parent, because KeepWorld recomputes the local values to hold the
    // world placement.
    entry->GetTransform()->SetLocalPosition(Engine::Vector3::zero());
    entry->GetTransform()->SetLocalScale(Engine::Vector3::one());
    return entry;
}

} // namespace ZK_UIFramework::UI
