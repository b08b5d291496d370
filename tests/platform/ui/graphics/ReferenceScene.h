// The reference scene of the graphics suite, built alike by the offscreen and the window tests:
// a 360 x 640 screen with a background, a sliced header panel, icons from one atlas (one kept in
// its proportions), a filled bar and a radial timer, a masked list whose first and last rows are
// cut by the mask, and a second canvas over it all with a dimming layer and a dialog, a nested
// canvas sorted between the two and a badge sorted on top. Textures are drawn in code.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/RectMask.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/UIRectangle.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace GraphicsTest {

class ReferenceScene {
public:
    static constexpr int Width = 360;
    static constexpr int Height = 640;

    std::shared_ptr<Engine::Texture> atlas = MakeAtlas();
    std::shared_ptr<Engine::Texture> frameTexture = MakeFrame();
    // a 32 x 32 panel with a border of 8 texels on every side
    std::shared_ptr<Engine::Sprite> frame = Engine::Sprite::Create(frameTexture, {0, 0, 32, 32}, {0.5f, 0.5f}, 100, 0,
                                                                   Engine::SpriteMeshType::FullRect, {8, 8, 8, 8});
    std::shared_ptr<Engine::Sprite> checker = Cell(0, 0), gradient = Cell(1, 0), disc = Cell(0, 1),
                                    stripes = Cell(1, 1);

    // Builds the scene in the active scene (the device's screen must be Width x Height).
    void Build()
    {
        using namespace Engine::UI;
        UIRectangle* main = MakeCanvas("Canvas", 0);
        Stretched<Image>("background", main)->SetColor({0.12f, 0.14f, 0.18f, 1});

        Image* header = Sliced("header", main, {0, 270}, {340, 80}, {0.9f, 0.6f, 0.2f, 1});
        Sliced("header inset", header->Rectangle(), {0, 0}, {300, 40}, {0.25f, 0.2f, 0.15f, 1});

        Simple("checker", main, {-120, 170}, {64, 64}, checker);
        Simple("gradient", main, {-40, 170}, {64, 64}, gradient);
        Simple("disc", main, {40, 170}, {64, 64}, disc);
        Image* wide = Simple("stripes kept square", main, {130, 170}, {80, 40}, stripes);
        wide->SetPreserveAspect(true);

        Sliced("bar back", main, {-40, 90}, {260, 28}, {0.3f, 0.3f, 0.35f, 1});
        Image* bar = Simple("bar", main, {-40, 90}, {248, 16}, nullptr);
        bar->SetColor({0.3f, 0.85f, 0.4f, 1});
        bar->SetType(ImageType::Filled);
        bar->SetFillMethod(FillMethod::Horizontal);
        bar->SetFillAmount(0.65f);
        Image* timer = Simple("timer", main, {140, 90}, {56, 56}, disc);
        timer->SetType(ImageType::Filled);
        timer->SetFillMethod(FillMethod::Radial360);
        timer->SetFillOrigin(static_cast<int>(FillOrigin360::Top));
        timer->SetFillAmount(0.7f);
        timer->SetColor({1, 0.8f, 0.3f, 1});

        Sliced("list frame", main, {0, -60}, {316, 216}, {0.5f, 0.5f, 0.55f, 1});
        UIRectangle* viewport = Place(UIRectangle::CreateObject("list viewport", main->Owner()), {0, -60}, {300, 200});
        viewport->Owner()->AttachComponent<RectMask>();
        // five rows of 42 at a pitch of 48: the first and the last stick out of the mask by 17
        UIRectangle* content = Place(UIRectangle::CreateObject("list content", viewport->Owner()), {0, 0}, {280, 234});
        const Engine::Color rows[] = {{0.8f, 0.3f, 0.3f, 1},
                                      {0.3f, 0.6f, 0.8f, 1},
                                      {0.4f, 0.7f, 0.3f, 1},
                                      {0.7f, 0.5f, 0.8f, 1},
                                      {0.8f, 0.7f, 0.3f, 1}};
        for (int i = 0; i < 5; ++i) {
            Image* row = Sliced("row " + std::to_string(i), content, {0, 96.0f - 48.0f * i}, {280, 42}, rows[i]);
            Simple("row icon", row->Rectangle(), {-114, 0}, {30, 30}, i % 2 ? disc : checker);
        }

        UIRectangle* popup = MakeCanvas("Popup", 10);
        UIRectangle* behind = Place(UIRectangle::CreateObject("behind the dimming", popup->Owner()), {-120, -260},
                                    {90, 90});
        auto* behindCanvas = behind->Owner()->AttachComponent<Engine::UI::Canvas>();
        behindCanvas->SetSortOverride(true);
        behindCanvas->SetSortOrder(5);
        Stretched<Image>("behind image", behind)->SetColor({0.9f, 0.2f, 0.6f, 1});
        Stretched<Image>("dim", popup)->SetColor({0, 0, 0, 0.5f});
        Image* dialog = Sliced("dialog", popup, {30, -235}, {260, 140}, {0.95f, 0.95f, 0.9f, 1});
        Simple("dialog picture", dialog->Rectangle(), {-70, 0}, {80, 80}, gradient);
        Image* badge = Simple("badge", dialog->Rectangle(), {125, 70}, {44, 44}, disc);
        auto* badgeCanvas = badge->Owner()->AttachComponent<Engine::UI::Canvas>();
        badgeCanvas->SetSortOverride(true);
        badgeCanvas->SetSortOrder(20);
        badge->SetColor({1, 0.3f, 0.2f, 1});
    }

private:
    // A 64 x 64 atlas of four 32 x 32 cells: a checker, a gradient, a disc on clear, stripes.
    static std::shared_ptr<Engine::Texture> MakeAtlas()
    {
        auto texture = Engine::Texture::Create(64, 64, Engine::TextureFormat::RGBA32, false, "reference atlas");
        std::vector<Engine::Color32> texels(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int cx = x % 32, cy = y % 32;
                Engine::Color32 c;
                if (x < 32 && y < 32) {
                    c = ((cx / 8 + cy / 8) % 2) ? Engine::Color32{240, 240, 240, 255}
                                                : Engine::Color32{40, 90, 200, 255};
                } else if (y < 32) {
                    c = {static_cast<uint8_t>(cx * 8), static_cast<uint8_t>(cy * 8), 160, 255};
                } else if (x < 32) {
                    const float d = std::hypot(cx - 15.5f, cy - 15.5f);
                    c = d < 15.0f ? Engine::Color32{255, 255, 255, 255} : Engine::Color32{255, 255, 255, 0};
                } else {
                    c = (cx / 4) % 2 ? Engine::Color32{250, 210, 60, 255} : Engine::Color32{60, 40, 20, 255};
                }
                texels[static_cast<std::size_t>(y) * 64 + x] = c;
            }
        texture->WriteBlock(0, 0, 64, 64, texels);
        texture->Apply();
        texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
        texture->SetFilter(Engine::TextureFilter::Point);
        return texture;
    }
    // A 32 x 32 white panel: a light rim of 3 texels, a darker band inside it to the border, a
    // plain centre, so that slicing shows as corners that keep their size.
    static std::shared_ptr<Engine::Texture> MakeFrame()
    {
        auto texture = Engine::Texture::Create(32, 32, Engine::TextureFormat::RGBA32, false, "reference frame");
        std::vector<Engine::Color32> texels(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int edge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
                const uint8_t v = edge < 3 ? 255 : edge < 8 ? 150 : 220;
                texels[static_cast<std::size_t>(y) * 32 + x] = {v, v, v, 255};
            }
        texture->WriteBlock(0, 0, 32, 32, texels);
        texture->Apply();
        texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
        texture->SetFilter(Engine::TextureFilter::Point);
        return texture;
    }
    std::shared_ptr<Engine::Sprite> Cell(int column, int row) const
    {
        return Engine::Sprite::Create(atlas, {32.0f * column, 32.0f * row, 32, 32}, {0.5f, 0.5f});
    }
    static Engine::UI::UIRectangle* Place(Engine::SceneObject* object, Engine::Vector2 position, Engine::Vector2 size)
    {
        auto* rect = Engine::UI::UIRectangle::Of(object);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    static Engine::UI::UIRectangle* MakeCanvas(const std::string& name, int sortOrder)
    {
        auto* rect = Engine::UI::UIRectangle::Of(Engine::UI::UIRectangle::CreateObject(name));
        rect->Owner()->AttachComponent<Engine::UI::Canvas>()->SetSortOrder(sortOrder);
        return rect;
    }
    template <class T>
    static T* Stretched(const std::string& name, Engine::UI::UIRectangle* parent)
    {
        auto* rect = Engine::UI::UIRectangle::Of(Engine::UI::UIRectangle::CreateObject(name, parent->Owner()));
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        return rect->Owner()->AttachComponent<T>();
    }
    static Engine::UI::Image* Simple(const std::string& name, Engine::UI::UIRectangle* parent, Engine::Vector2 position,
                                     Engine::Vector2 size, std::shared_ptr<Engine::Sprite> sprite)
    {
        auto* image = Place(Engine::UI::UIRectangle::CreateObject(name, parent->Owner()), position, size)
                          ->Owner()
                          ->AttachComponent<Engine::UI::Image>();
        image->SetSprite(std::move(sprite));
        return image;
    }
    Engine::UI::Image* Sliced(const std::string& name, Engine::UI::UIRectangle* parent, Engine::Vector2 position,
                              Engine::Vector2 size, Engine::Color color) const
    {
        Engine::UI::Image* image = Simple(name, parent, position, size, frame);
        image->SetType(Engine::UI::ImageType::Sliced);
        image->SetColor(color);
        return image;
    }
};

} // namespace GraphicsTest
