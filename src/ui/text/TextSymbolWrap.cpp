// The wrapping passes: the screen watch, the text as given from outside, and the routine that
// inserts line feeds before punctuation at line starts.
#include "ui/text/TextSymbolWrap.h"

#include "ui/text/PunctuationLines.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/Device.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/LayoutRebuild.h"

#include <algorithm>

namespace ZK_UIFramework::UI {

// Corrects line starts in repeated passes driven by OnUpdate, which compares the component's text
// with finalReplaceStr and starts the routine whenever they differ. A pass that inserted line
// feeds leaves finalReplaceStr empty, so a later update starts another pass on the new layout; a
// pass that changed nothing stores its text there and the loop rests. isReplacing keeps a second
// pass from starting while one waits, and origStr holds the text to restart from after a resize.
ENGINE_REGISTER_COMPONENT("ZK_UIFramework", TextSymbolWrap);

namespace {

// The routine's name, by which it is started (and stopped with the object).
constexpr const char* PassRoutine = "ClearUpPunctuationMode";

void RebuildLayoutNow(Engine::UI::Text* text)
{
    if (text && text->Rectangle()) Engine::UI::LayoutRebuild::RebuildNow(text->Rectangle());
}

} // namespace

TextSymbolWrap::TextSymbolWrap(const TextSymbolWrap& other)
    : Component(other), textCom(other.textCom), strPunctuation(other.strPunctuation), endString(other.endString)
{
}

void TextSymbolWrap::VisitReferences(Engine::ReferenceVisitor& visitor) { visitor(textCom); }

void TextSymbolWrap::OnEnable()
{
    // A flag left true by a pass that never finished would make ReplaceTextFun return at once from
    // then on.
    isReplacing = false;
    CheckTextComponent();
    CheckScreenSizeChange();
    ReplaceTextFun();
}

void TextSymbolWrap::OnUpdate()
{
    Engine::UI::Text* text = textCom.Get();
    // The size check stands first so that the new size is recorded even when there is no text to
    // restore. Emptying finalReplaceStr below makes the restored text count as changed, so
    // CheckReplaceText starts over in this same update unless a pass is already waiting.
    if (CheckScreenSizeChange() && text && origStr && !origStr->empty()) {
        text->SetText16(*origStr);
        replaceStr = u"";
        finalReplaceStr = u"";
        RebuildLayoutNow(text);
    }
    CheckReplaceText();
}

void TextSymbolWrap::CheckTextComponent()
{
    Engine::UI::Text* text = textCom.Get();
    if (!text) {
        // A component found here keeps its ordinary spaces, since the replacement below is reached
        // only when textCom was already set.
        textCom = Owner()->FindComponent<Engine::UI::Text>();
        return;
    }
    std::u16string content = text->GetText16();
    if (content.find(u' ') == std::u16string::npos) return;
    std::replace(content.begin(), content.end(), u' ', Non_breaking_space[0]);
    text->SetText16(std::move(content));
}

bool TextSymbolWrap::CheckScreenSizeChange()
{
    const Engine::Device& device = Engine::Device::Current();
    const int width = device.ScreenWidth();
    const int height = device.ScreenHeight();
    if (width == screenWidth && height == screenHeight) return false;
    screenWidth = width;
    screenHeight = height;
    return true;
}

void TextSymbolWrap::ReplaceTextFun()
{
    if (isReplacing) return;
    replaceStr = u"";
    finalReplaceStr = u"";
    StartRoutine(PassRoutine, ClearUpPunctuationMode(textCom));
}

void TextSymbolWrap::CheckReplaceText()
{
    if (textCom.Get() && CheckTextIsChange()) ReplaceTextFun();
}

bool TextSymbolWrap::CheckTextIsChange() const
{
    const Engine::UI::Text* text = textCom.Get();
    if (!text) return false;
    // An empty text equals the empty finalReplaceStr that ReplaceTextFun leaves, so it does not
    // start pass after pass.
    return !finalReplaceStr || text->GetText16() != *finalReplaceStr;
}

bool TextSymbolWrap::IsNoStart(char16_t c)
{
    if (c == Non_breaking_space[0]) return true;
    // Set on each call, so a strPunctuation changed at run time counts from the next character
    // tested.
    punctuation_.SetPattern(strPunctuation);
    return punctuation_.Matches(c);
}

Engine::Routine TextSymbolWrap::ClearUpPunctuationMode(Engine::Ref<Engine::UI::Text> component)
{
    isReplacing = true;
    co_await Engine::Wait::Seconds(0.06f);
    // Resolved only after the wait, because the component may have gone or its text may have
    // changed meanwhile.
    Engine::UI::Text* text = component.Get();
    if (!text || text->GetText16().empty()) {
        isReplacing = false;
        co_return;
    }
    const std::u16string current = text->GetText16();
    // A text without the marker is taken as given from outside and becomes origStr. One that ends
    // with it came from an earlier pass, so origStr stays and no second marker is added.
    const bool marks = endString.empty() || !current.ends_with(endString);
    if (marks) origStr = current;

    TextLine = text->Lines();
    TempText = current;
    std::vector<int32_t> starts;
    starts.reserve(TextLine.size());
    for (const Engine::GeneratedLine& line : TextLine) starts.push_back(line.FirstCharacter);
    InsertWrapLineFeeds(TempText, starts, [this](char16_t c) { return IsNoStart(c); });
    replaceStr = TempText;

    if (*replaceStr == current) {
        // stable: no further pass until the text changes
        finalReplaceStr = replaceStr;
    } else {
        if (marks) *replaceStr += endString;
        text->SetText16(*replaceStr);
    }
    RebuildLayoutNow(textCom.Get());
    isReplacing = false;
}

} // namespace ZK_UIFramework::UI
