// The fitting text's correction after every mesh build.
#include "ui/text/TextSymbolFit.h"

#include "ui/text/PunctuationLines.h"

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"

namespace ZK_UIFramework::UI {

// Each mesh build starts a routine that waits briefly, reads the generated lines and inserts line
// feeds so that no line begins with a character matching strRegex. Setting the changed text leads
// to another build and another pass, until a pass leaves the text equal.
ENGINE_REGISTER_COMPONENT("ZK_UIFramework", TextSymbolFit);

TextSymbolFit::TextSymbolFit(const TextSymbolFit& other) : Text(other), strRegex(other.strRegex) {}

void TextSymbolFit::OnPopulateMesh(Engine::UI::MeshBuilder& mesh)
{
    Text::OnPopulateMesh(mesh);
    StartRoutine("MClearUpExplainMode", MClearUpExplainMode(this, GetText16()));
}

Engine::Routine TextSymbolFit::MClearUpExplainMode(Engine::Ref<TextSymbolFit> component, std::u16string text)
{
    if (TextSymbolFit* self = component.Get()) self->SetText16(text);
    co_await Engine::Wait::Seconds(0.001f);
    // The component may be destroyed during the wait, so the reference is asked again before the
    // routine touches the members below.
    TextSymbolFit* self = component.Get();
    if (!self) co_return;

    MExpalinTextLine = self->Lines();
    MExplainText = self->GetText16();
    std::vector<int32_t> starts;
    starts.reserve(MExpalinTextLine.size());
    for (const Engine::GeneratedLine& line : MExpalinTextLine) starts.push_back(line.FirstCharacter);
    punctuation_.SetPattern(strRegex);
    InsertFitLineFeeds(
        MExplainText, starts, [this](char16_t c) { return punctuation_.Matches(c); },
        [](const std::string& reason) { Engine::Debug::LogError("出错了" + reason); });
    // an equal text changes nothing, which ends the corrections
    self->SetText16(MExplainText);
}

} // namespace ZK_UIFramework::UI
