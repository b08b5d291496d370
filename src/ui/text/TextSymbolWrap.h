// Punctuation-aware wrapping for a text component on the same object: where a wrapped line
// (other than the first) would begin with a no-start character, a line feed goes in before the
// last ordinary character of the line above, so that it moves down with the punctuation. It
// works in passes 0.06 seconds apart, each on the lines as the text generator laid them out,
// until a pass changes nothing; a text it rewrote ends with an ideographic space (U+3000). It
// keeps the text as last given from outside, and starts again from it when the screen's size
// changes (new widths, new breaks).
//
// No-start characters: those that `strPunctuation` matches ("，。?？！!…" by default) and the
// no-break space, which also stands in for every space when the text component was set before
// the wrapper was enabled (so the generator never breaks at a space). Without a text component
// on its object it does nothing. Main thread only; the passes are routines of the component.
#pragma once

#include "ui/text/CharacterPattern.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/font/GeneratedText.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine::UI {
class Text;
}

namespace ZK_UIFramework::UI {

class TextSymbolWrap : public Engine::Component {
    ENGINE_COMPONENT(TextSymbolWrap, "ZK_UIFramework.UI.TextSymbolWrap")
public:
    TextSymbolWrap() = default;
    // A copy has the settings and the text component (remapped into a copied tree); no pass state.
    TextSymbolWrap(const TextSymbolWrap& other);

    // Stands in for spaces; may not begin a line.
    static constexpr char16_t Non_breaking_space[] = u"\u00A0";

    // The text component that is corrected; taken from the same object on enable when unset.
    Engine::Ref<Engine::UI::Text> textCom;
    // One character's expression of the no-start punctuation (UTF-8).
    std::string strPunctuation = "[，。?？！!…]";
    // The marker appended to a text that a pass rewrote.
    std::u16string endString = u"\u3000";

    // The text as last given from outside, before any inserted line feed (none before the first pass).
    const std::optional<std::u16string>& OriginalText() const { return origStr; }
    // True while a pass waits or runs.
    bool IsReplacing() const { return isReplacing; }

    // Points textCom into a copied tree.
    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void CheckTextComponent();
    bool CheckScreenSizeChange();
    void ReplaceTextFun();
    void CheckReplaceText();
    bool CheckTextIsChange() const;
    Engine::Routine ClearUpPunctuationMode(Engine::Ref<Engine::UI::Text> component);
    bool IsNoStart(char16_t c);

    std::optional<std::u16string> origStr;
    std::optional<std::u16string> replaceStr;
    std::optional<std::u16string> finalReplaceStr;
    std::u16string TempText;
    std::vector<Engine::GeneratedLine> TextLine;
    int screenWidth = 0;
    int screenHeight = 0;
    bool isReplacing = false;
    CharacterPattern punctuation_;
};

} // namespace ZK_UIFramework::UI
