// The scrolling model's cases on the engine's standard scroll view.
#include "platform/ui/controls/EngineScrollKit.h"
#include "platform/ui/controls/ScrollModelCases.h"

namespace ScrollTest {
INSTANTIATE_TYPED_TEST_SUITE_P(StandardScrollView, ScrollModel, EngineScrollKit);
} // namespace ScrollTest
