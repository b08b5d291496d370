// The loop vertical layout: a recycling list of rows of one height, laid out on the content of a
// standard scroll view. From the content's scroll offset it works out which row indices are in
// view (plus RowPadding rows beyond each edge), keeps one row object per such index, parks the
// rows that scrolled away beside the content for reuse, and places every row where its index
// would be in a full list. The content's height is reported as if every row existed, so that
// the scroll view scrolls over the whole data set. The game module fills rows in a callback.
//
// A child named "Highlighter" of the scroll view marks a target row: the layout reports the row
// under it, stops slow scrolling and snaps the nearest row onto it, and pads the list with empty
// head and tail space so that the first and last rows can reach it.
//
// Set it up as a scene does: attach it to the content while the content is inactive, set the
// template and the settings, then activate it; creation reads the template's height, finds the
// scroll view and the marker and makes the placeholders. Main thread only; the rows are scene
// objects under the content, made from the template and never destroyed.
#pragma once

#include "platform/core/base/Callback.h"
#include "platform/core/base/Event.h"
#include "platform/math/Vector2.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/rect/UIRectangle.h"

#include <any>
#include <memory>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
namespace UI {
class ScrollView;
} // namespace UI
} // namespace Engine

namespace ZK_UIFramework::UI {

// Fills a row for its data index.
using LoopShowContentDelegate =
    Engine::Callback<void(Engine::SceneObject* gobj, int index, float rowPecent, int highlight)>;
// Told which row is under the highlight marker.
using LoopShowContentHighlightDelegate = Engine::Callback<void(Engine::SceneObject* gobj, int highlight)>;

class CLoopVerticalLayout : public Engine::UI::LayoutGroup {
    ENGINE_COMPONENT(CLoopVerticalLayout, "ZK_UIFramework.UI.CLoopVerticalLayout")
public:
    // One row object and the data index it shows.
    class Row {
    public:
        // Free for the caller; the layout never reads it.
        std::any Data;
        Engine::Ref<Engine::UI::UIRectangle> RectTrans;
        int Index = 0;
    };
    // Raised by TriggerSelectEvent with the caller's data.
    using SelectItemEvent = Engine::Event<const std::any&>;

    CLoopVerticalLayout() = default;
    // A copy has the settings and the callbacks; it makes its own rows and placeholders.
    CLoopVerticalLayout(const CLoopVerticalLayout& other);

    // --- settings
    // The template every row is copied from.
    Engine::Ref<Engine::UI::UIRectangle> RowPrefab;
    // The gap between rows.
    float Spacing = 0.0f;
    // The marker's row, counted from the top from 0 (0 when there is no marker).
    int TargetRow = 3;
    // Rows kept beyond each edge of the view.
    int RowPadding = 1;
    // Below this vertical speed a list with a marker is stopped and snapped.
    float SelectScrollMinmunSpeedY = 35.0f;
    bool EnableSelect = true;
    LoopShowContentDelegate showContentDelegate;
    LoopShowContentHighlightDelegate showContentHighlightDelegate;

    // --- data
    // The scroll view among the parents, looked up once (its rectangle is the view).
    Engine::UI::ScrollView* ScrollView();
    // Shows totalCount rows; a list at its bottom stays there.
    void SetData(int totalCount);
    // One more row; a list at its bottom stays there.
    void AppendItem();
    // Takes the row at the index out of view and counts one row less.
    void RemoveItem(int removeIdx);
    // Parks the row that shows the index, when one does.
    void RemoveRowAtIndex(int idx);
    // Parks every row and shows no data.
    void Clear();
    // Asks for a layout rebuild and, while active, for the rows to be worked out in the next frame.
    void SetDirty();
    // Raises the select event with the data.
    void TriggerSelectEvent(const std::any& data);
    // Does nothing (kept for callers).
    void RefreshIndexs() {}
    SelectItemEvent& SelectEvent() { return m_selectItemEvent; }

    // --- rows
    // A row for the index, from the cache (the last parked) or made anew, filled by the callback.
    std::shared_ptr<Row> GetRow(int getIndex, float rowPercent, int highlightIdx);
    // Calls the fill callback; without one, logs "showcoentn view delegate is NULL".
    void ShowContentView(Engine::SceneObject* gobj, int index, float rowPecent, int highlightIdx);
    // The rows in use and their indices, in the order they were taken.
    const std::vector<std::shared_ptr<Row>>& RowsInUse() const { return m_useRows; }
    const std::vector<int>& VisibleIndices() const { return m_visibleRowIndexs; }
    // The parked rows.
    const std::vector<std::shared_ptr<Row>>& CachedRows() const { return m_CacheRows; }

    // --- measures
    // A row's height: the template's preferred height from its layout element, else its height.
    float ItemHeight() const;
    // A row's width, likewise.
    float ItemWidth() const;
    // The content's height with every row and the head and tail space.
    float minHeight() const;

    // Lists the row template for a copied tree.
    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Across: the padding only; along: minHeight, as if every row existed.
    void ComputeInputAlong(int axis) override;
    // Across: rows in use over the inner width, parked rows beside the left edge; along: the head
    // space, each row in use at its index's place, the tail space below the row placed last.
    void PlaceAlong(int axis) override;

private:
    // The scroll view moved: clamp any overscroll at once and work the rows out next frame.
    void OnScrollRectValueChange(Engine::Vector2 position);
    void UpdateScroll();
    void AutoStopScroll();
    // The first row in use whose centre lies within half a row of the marker's y, or none.
    std::shared_ptr<Row> RowNearHighlight() const;
    // The marker's y in the layout's space.
    float HighlightY() const;
    std::shared_ptr<Row> CreateRow();
    void PopulateRow(int index, const std::shared_ptr<Row>& row, float rowPercent, int highlightIdx);
    void ParkRow(std::size_t at);
    Engine::UI::UIRectangle* MakePlaceholder(const char* name, float width, float height);
    // Puts a list that showed its bottom before a change of data at its new bottom.
    void KeepBottom(bool wasAtBottom);
    // True when the list is taller than its view and shows its bottom.
    bool AtBottom();

    Engine::Ref<Engine::UI::UIRectangle> m_scrollViewRect;
    Engine::Ref<Engine::UI::ScrollView> m_scrollRect;
    int m_dataCount = 0;
    bool _isDirty = false;
    Engine::Ref<Engine::Transform> m_cacheTransform;
    Engine::Ref<Engine::UI::UIRectangle> m_selfRect;
    Engine::Ref<Engine::Transform> m_targetHighlightTrans;
    float m_HighlightY = 0.0f;
    float m_headPlaceHodlerHeight = 0.0f;
    Engine::Ref<Engine::UI::UIRectangle> m_headRectTrans;
    float m_tailPlaceHodlerHeight = 0.0f;
    Engine::Ref<Engine::UI::UIRectangle> m_tailRectTrans;
    float m_cacheCalculatePos = 0.0f;
    std::vector<std::shared_ptr<Row>> m_useRows;
    std::vector<int> m_visibleRowIndexs;
    std::vector<std::shared_ptr<Row>> m_CacheRows;
    int _lastDataRows = 0;
    SelectItemEvent m_selectItemEvent;
    bool m_scrollViewLooked = false;
};

} // namespace ZK_UIFramework::UI
