// A scene of the text components rendered offscreen (EGL without a display) against its
// committed picture: Chinese and Latin text with an underlined link, vertical text in columns, a
// text wrapped so that no line begins with punctuation, and a text-mesh text in the world drawn
// by a camera that clears to the dark background.
#include "TextFixture.h"

#include "support/ReferencePicture.h"
#include "ui/text/CVerticalText.h"
#include "ui/text/TextHyperlink.h"
#include "ui/text/TextSymbolWrap.h"

#include "platform/render/Camera.h"
#include "platform/render/FrameRenderHook.h"
#include "platform/ui/graphics/TextMesh.h"
#include "platform/ui/graphics/UIFrameRenderer.h"

#include <cstdlib>

using namespace TextTest;

namespace {

class TextPictureTest : public TextLoopTest {
protected:
    template <class T>
    T* Place(std::u16string content, Vector2 centre, Vector2 size, int fontSize)
    {
        T* text = MakeText<T>(std::move(content), size, fontSize);
        text->Rectangle()->SetAnchoredPosition(centre);
        return text;
    }
};

} // namespace

TEST_F(TextPictureTest, LinksVerticalAndWrappedTextRenderAsTheirPicture)
{
    ::unsetenv("DISPLAY"); // offscreen needs none
    // one world unit a pixel: the camera sees 640 units from top to bottom
    auto* camera = SceneObject::Create("Main Camera")->AttachComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(ScreenHeight / 2.0f);
    camera->SetPosition({0, 0, -10});
    camera->SetBackgroundColor({0.12f, 0.14f, 0.18f, 1});
    SceneObject* label = SceneObject::Create("world label");
    label->GetTransform()->SetLocalPosition({60, -230, 0});
    auto* world = label->AttachComponent<Engine::UI::TextMesh>();
    world->SetText("×99 Combo");
    world->SetFontSize(28);
    world->SetCharacterSize(1.0f);
    world->SetColor({1.0f, 0.55f, 0.25f, 1});

    Place<Hyperlink::TextHyperlink>(u"超链接 Hyperlink：详见 <a href=https://example.com/news>公告 notice</a>，"
                                    u"或者 <a href=x>这里</a> 文字。",
                                    {0, 220}, {320, 160}, 24);

    auto* vertical = Place<Text>(u"床前明月光\n疑是地上霜", {-100, -40}, {100, 200}, 30);
    vertical->SetColor({1.0f, 0.85f, 0.45f, 1});
    vertical->SetVerticalOverflow(Engine::VerticalWrap::Overflow);
    vertical->Owner()->AttachComponent<ZK_UIFramework::UI::CVerticalText>();

    auto* wrapped = Place<Text>(u"一二三四五，六七八九。十一", {70, -40}, {150, 200}, 30);
    wrapped->SetColor({0.6f, 0.9f, 0.7f, 1});
    wrapped->Owner()->AttachComponent<ZK_UIFramework::UI::TextSymbolWrap>();

    auto ui = Engine::UI::UIFrameRenderer::CreateOffscreen(ScreenWidth, ScreenHeight);
    ui->Hook().AddDrawSource(&Engine::UI::TextMesh::AppendDrawItems);
    RunFor(0.5); // the wrapping passes, 0.06 s apart
    EXPECT_EQ(wrapped->GetText16(), u"一二三四\n五，六七八九。十一\u3000");
    ui->RenderNow();
    EXPECT_GT(ui->LastFrame().drawCalls, 0);
    EXPECT_TRUE(TestSupport::MatchesReference(ui->ReadFrame(), std::string(STAGEHAND_TEXT_REFERENCES) + "/texts.png"));
}
