// The font that texts draw with until they are given another: Noto Sans CJK (see
// platform/font/Font.h), loaded once for the process when first asked for.
#pragma once

#include <memory>

namespace Engine {
class Font;
}

namespace Engine::UI {

// The default font; null when its file is missing, which is logged as an error once.
std::shared_ptr<Font> DefaultFont();

} // namespace Engine::UI
