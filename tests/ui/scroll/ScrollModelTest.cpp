// The scrolling model's cases on the toolkit's scroll rect and scrollbar.
#include "platform/ui/controls/ScrollModelCases.h"
#include "ui/scroll/ToolkitScrollKit.h"

namespace ScrollTest {
INSTANTIATE_TYPED_TEST_SUITE_P(ToolkitScrollRect, ScrollModel, ToolkitScrollKit);
} // namespace ScrollTest
