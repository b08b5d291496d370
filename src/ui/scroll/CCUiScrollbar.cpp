// The toolkit's scrollbar: what it refers to beyond the core.
#include "ui/scroll/CCUiScrollbar.h"

namespace ZK_UIFramework::UI {

void CCUiScrollbar::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    ScrollbarCore::VisitReferences(visitor);
    visitor(TargetScrollrect);
}

} // namespace ZK_UIFramework::UI
