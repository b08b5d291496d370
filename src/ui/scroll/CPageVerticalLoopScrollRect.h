// The paged vertical recycling list: in page-snap mode a fling glides the cell nearest the page
// anchor onto it; the first and last data items have cells of their own templates (made once,
// kept in an inactive "top_bottom_cache" while out of the window); every cell carries a
// CPageProperty with its page number, and the page under the anchor is reported through
// pageSelectedCallback whenever it changes. ScrollToPage glides a page's centre onto the anchor.
//
// The anchor (pageScrollAnchor) is a transform in the viewport's space. Main thread only; the
// list refers to its templates and caches and destroys none of them.
#pragma once

#include "ui/scroll/CVerticalLoopScrollRect.h"

namespace ZK_UIFramework::UI {

class CPageVerticalLoopScrollRect : public CVerticalLoopScrollRect {
    ENGINE_COMPONENT(CPageVerticalLoopScrollRect, "ZK_UIFramework.UI.CPageVerticalLoopScrollRect")
public:
    CPageVerticalLoopScrollRect() = default;

    // Template of the cell for index 0, and of the cell for the last index (both must be set).
    Engine::Ref<Engine::SceneObject> itemTemplateTop;
    Engine::Ref<Engine::SceneObject> itemTemplateBottom;
    // The point, in the viewport's space, on which a page comes to rest.
    Engine::Ref<Engine::Transform> pageScrollAnchor;

    // The selected page (-1 before the first bound cell).
    int CurrentPage() const { return m_currentPage; }
    // Glides at speed until the page's centre is on the anchor; a drag ends it. Indices outside
    // the data and speeds of 0 or less are ignored.
    void ScrollToPage(int index, float speed);
    // The page number of the active cell nearest the anchor; -1 without one or without vertical
    // scrolling.
    int GetSelectedPage();
    // Tells pageSelectedCallback when the selected page changed.
    void RefreshSelectedPage();
    // The shift that brings the cell nearest the anchor onto it along y.
    Engine::Vector2 GetPageStopPosition() override;
    // The vertical dead zone, then the page selection, then the move with recycling.
    void SetContentAnchoredPosition(Engine::Vector2 position) override;
    // Makes the cache objects and the first and last cells (once), and turns page snapping on.
    void Init() override;

    // The inactive holder of the first and last cells, or none before Init.
    Engine::SceneObject* TopBottomCache() const { return _topBottomCache.Get(); }
    Engine::SceneObject* TopItem() const { return _topItem.Get(); }
    Engine::SceneObject* BottomItem() const { return _bottomItem.Get(); }

    // Lists the templates, the anchor and the held cells for a copied tree.
    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

protected:
    Engine::UI::UIRectangle* InstantiateNextItem(int itemIdx) override;
    void RecycleItem(Engine::UI::UIRectangle* target) override;
    void RefreshItem(Engine::UI::UIRectangle* target, int index) override;

private:
    // A copy of the template under the top-bottom cache; the template is put away.
    Engine::SceneObject* CreateTopBottom(Engine::SceneObject* templ);
    // The active content child nearest the anchor (2-D, or along y only), or none.
    Engine::SceneObject* NearestToAnchor(bool alongYOnly) const;
    // A position in the content's parent's space.
    Engine::Vector3 InViewSpace(const Engine::SceneObject* cell) const;

    Engine::Ref<Engine::SceneObject> _topBottomCache;
    Engine::Ref<Engine::SceneObject> _topItem;
    Engine::Ref<Engine::SceneObject> _bottomItem;
    int m_currentPage = -1;
};

} // namespace ZK_UIFramework::UI
