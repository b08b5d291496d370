// The process's default font.
#include "platform/ui/graphics/DefaultFont.h"

#include "platform/core/Debug.h"
#include "platform/core/base/Exceptions.h"
#include "platform/font/Font.h"

#include <string>

namespace Engine::UI {

// Loads the font on the first call and returns the same pointer from then on. A failed load is
// remembered too, so later calls return null without retrying or logging again.
std::shared_ptr<Font> DefaultFont()
{
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (!tried) {
        tried = true;
        try {
            font = Font::LoadDefault();
        } catch (const Exception& error) {
            Debug::LogError(std::string("Texts have no font: ") + error.what());
        }
    }
    return font;
}

} // namespace Engine::UI
