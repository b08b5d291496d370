// The text component's UTF-8 access and its registration by name.
#include "platform/ui/graphics/Text.h"

#include "platform/core/TextEncoding.h"
#include "platform/core/TypeRegistry.h"

namespace Engine::UI {

// registered in the engine UI module, so that binders can attach it by its full name
ENGINE_REGISTER_COMPONENT("Engine.UI", Text);

std::string Text::GetText() const { return Utf16ToUtf8(m_Text); }

void Text::SetText(const std::string& text) { m_Text = Utf8ToUtf16(text); }

} // namespace Engine::UI
