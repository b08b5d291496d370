// The text component's UTF-8 access.
#include "platform/ui/Text.h"

#include "platform/core/TextEncoding.h"

namespace Engine::UI {

std::string Text::GetText() const { return Utf16ToUtf8(m_Text); }

void Text::SetText(const std::string& text) { m_Text = Utf8ToUtf16(text); }

} // namespace Engine::UI
