// Glyph quads into right-to-left columns.
#include "ui/text/CVerticalText.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/font/TextGenerator.h"
#include "platform/ui/graphics/MeshBuilder.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <cmath>

namespace ZK_UIFramework::UI {

ENGINE_REGISTER_COMPONENT("ZK_UIFramework", CVerticalText);

void CVerticalText::ApplyMeshEffect(Engine::UI::MeshBuilder& mesh)
{
    if (!IsActiveAndEnabled()) return;
    auto* text = Owner()->FindComponent<Engine::UI::Text>();
    const Engine::UI::UIRectangle* rect = Rectangle();
    if (!text || !rect) return;
    const int fontSize = text->GetFontSize();
    const Engine::Vector2 size = rect->Size();
    textSpacing = text->GetLineSpacing() * float(fontSize);
    lineSpacing = spacing * float(fontSize);
    xOffset = size.x * 0.5f - float(fontSize / 2);
    yOffset = size.y * 0.5f - float(fontSize / 2);
    const float rowsExact = std::floor(size.y / (text->GetLineSpacing() + float(fontSize)));
    if (mesh.VertexCount() == 0) return;
    // too short for one character (or no sensible size at all): nothing can be placed
    if (!(rowsExact >= 1.0f)) return;
    const int rows = rowsExact > 1e6f ? 1000000 : int(rowsExact);

    // which character each quad draws: the generator has no quads for line feeds, spaces and
    // tags, so the characters between two quads tell where columns end and cells stay empty
    Engine::TextGenerator& generator = text->CachedGenerator();
    const std::vector<Engine::GlyphQuad>& quads = generator.Quads();
    const std::vector<Engine::GeneratedCharacter>& characters = generator.Characters();
    const std::u16string& content = text->GetText16();
    const size_t quadCount = std::min(size_t(mesh.VertexCount() / 4), quads.size());

    int column = 0;
    int row = 0; // 0, -1, -2, ...: cells down from the top
    auto nextCell = [&] {
        if (--row == -rows) {
            ++column;
            row = 0;
        }
    };
    size_t nextCharacter = 0;
    for (size_t q = 0; q < quadCount; ++q) {
        const size_t drawn = size_t(std::max(0, quads[q].Character));
        for (size_t k = nextCharacter; k < drawn && k < content.size() && k < characters.size(); ++k) {
            if (content[k] == u'\n') {
                ++column;
                row = 0;
            } else if (characters[k].Quad < 0 && characters[k].Advance > 0.0f) {
                nextCell(); // a space or a tab
            }
        }
        nextCharacter = drawn + 1;

        const int first = int(q) * 4;
        Engine::UIVertex corners[4];
        for (int k = 0; k < 4; ++k) corners[k] = mesh.ReadVertex(first + k);
        const Engine::Vector3 centre = (corners[0].position + corners[2].position) * 0.5f;
        const Engine::Vector3 target{xOffset - float(column) * lineSpacing, yOffset + float(row) * textSpacing, 0.0f};
        const Engine::Vector3 shift = target - centre;
        for (int k = 0; k < 4; ++k) {
            corners[k].position = corners[k].position + shift;
            mesh.WriteVertex(first + k, corners[k]);
        }
        nextCell();
    }
}

} // namespace ZK_UIFramework::UI
