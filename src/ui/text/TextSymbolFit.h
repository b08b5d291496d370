// A text component that keeps punctuation off its line starts by itself: after every mesh build
// it waits a moment, reads the lines as laid out, and where a line (other than the first) begins
// with a character of the Unicode punctuation categories it inserts a line feed before the last
// ordinary character before that run; the new text is built and corrected again, until no line
// begins with punctuation. A line right after a line feed of the text's own is left as it is
// (another line feed would move nothing, and would be added again at every build). A line whose
// correction fails is logged as "出错了" and the error, and the others go on.
//
// Unlike TextSymbolWrap it treats every punctuation mark as no-start, ASCII "," and "." too, and
// appends no marker. Main thread only; the corrections are routines of the component.
#pragma once

#include "ui/text/CharacterPattern.h"

#include "platform/font/GeneratedText.h"
#include "platform/ui/graphics/Text.h"

#include <string>
#include <vector>

namespace ZK_UIFramework::UI {

class TextSymbolFit : public Engine::UI::Text {
    ENGINE_COMPONENT(TextSymbolFit, "ZK_UIFramework.UI.TextSymbolFit")
public:
    TextSymbolFit() = default;
    // A copy has the text and the settings; no correction in progress.
    TextSymbolFit(const TextSymbolFit& other);

    // One character's expression of the no-start punctuation (UTF-8; default "\p{P}").
    std::string strRegex = "\\p{P}";

protected:
    // Builds the plain text mesh, then starts a correction of the text as it is now.
    void OnPopulateMesh(Engine::UI::MeshBuilder& mesh) override;

private:
    Engine::Routine MClearUpExplainMode(Engine::Ref<TextSymbolFit> component, std::u16string text);

    std::u16string MExplainText;
    std::vector<Engine::GeneratedLine> MExpalinTextLine;
    CharacterPattern punctuation_;
};

} // namespace ZK_UIFramework::UI
