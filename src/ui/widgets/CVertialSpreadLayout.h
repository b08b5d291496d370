// The spread layout: an accordion list. A column of big entries, and under the big entry last
// clicked a grid of small entries that spreads open. Entries are copies of two templates,
// recycled through two caches, and filled by the caller's callbacks. The component keeps the
// content's height in step with what is spread open, so that an enclosing scroll view scrolls
// over the whole list: every big entry counts as 100 units, the spread grid as its rows.
//
// A vertical group on the component's own object arranges the column; a grid group on the small
// container (the child named "tabNpcContent", moved under the content on creation) arranges the
// small entries. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/base/Callback.h"
#include "ui/widgets/SpreadCache.h"

#include <memory>
#include <string>

namespace Engine {
class SceneObject;
class Transform;
namespace UI {
class Canvas;
class GridLayoutGroup;
class UIRectangle;
} // namespace UI
} // namespace Engine

namespace ZK_UIFramework::UI {

// Fills a freshly placed big entry for its index.
using ShowBigoneDelegate = Engine::Callback<void(Engine::SceneObject* gobj, int index)>;
// Fills a freshly placed small entry for its index.
using ShowSmallDelegate = Engine::Callback<void(Engine::SceneObject* gobj, int index)>;

class CVertialSpreadLayout : public Engine::Component {
    ENGINE_COMPONENT(CVertialSpreadLayout, "ZK_UIFramework.UI.CVertialSpreadLayout")
public:
    CVertialSpreadLayout() = default;
    // A copy has the settings; its caches are made on its own first SetBigCount.
    CVertialSpreadLayout(const CVertialSpreadLayout& other);

    Engine::Ref<Engine::SceneObject> BigOneTempl;
    Engine::Ref<Engine::SceneObject> SmallOneTempl;
    // The parent of the big entries and of the small container.
    Engine::Ref<Engine::UI::UIRectangle> Content;
    // Where unused big entries are parked.
    Engine::Ref<Engine::Transform> BigParent;
    // Where unused small entries are parked.
    Engine::Ref<Engine::Transform> SmallParent;
    ShowBigoneDelegate showBigoneFunc;
    ShowSmallDelegate showSmallFunc;

    // Shows bigCount big entries (parking every other child of the content first) and makes the
    // content 100 units high per entry.
    void SetBigCount(int bigCount);
    // Opens the small container right after the clicked big entry with spreadCnt small entries.
    void OnClickBigOne(Engine::SceneObject* gobj, int spreadCnt);
    // Closes the small container; the content keeps its height until the next spread.
    void FolderSpread();
    // Forgets where the small container was.
    void ResetCom();

    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

    static inline const std::string s_SmallContentName = "tabNpcContent";

protected:
    void OnCreate() override;

private:
    void OnSpreadBigOne(Engine::SceneObject* gobj, int spreadCnt);
    void UpdateViewContentRectHeight(float curHeight);
    void UpdateSmallRectHeight(float curHeight);
    void ClearSmallChilds(Engine::Transform* parentTrans);
    void ClearChildsExceptName(Engine::Transform* parentTrans, const std::string& exceptName);
    Engine::SceneObject* SpawnGobj(SpreadCache& spreadCache, Engine::Transform* parent);
    void EnsureCaches();

    int m_totoalShowCnt = 0; // kept for callers; the component does not use it
    Engine::Ref<Engine::SceneObject> mLastSlectBigGo;
    float m_lastSpreadHeight = 0.0f;
    int m_lastSibindex = 0;
    Engine::Ref<Engine::UI::UIRectangle> m_smallRect;
    Engine::Ref<Engine::UI::Canvas> m_canvas;
    Engine::Ref<Engine::UI::GridLayoutGroup> m_samllRectGrid;
    std::unique_ptr<SpreadCache> m_bigGoCache;
    std::unique_ptr<SpreadCache> m_smallGoCache;
};

} // namespace ZK_UIFramework::UI
