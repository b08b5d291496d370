// The screen of effects: the packed badges, tweens and sparks.
#include "EffectsScreen.h"

#include "QuillUi.h"

#include "atlas/AssetPacker.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/tween/PositionTween.h"
#include "platform/tween/ScaleTween.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/tweens/TweenImageColor.h"
#include "ui/tweens/TweenNumber.h"

#include <cmath>
#include <string>

namespace Quill {

namespace {

// Paints twelve numbered badges in memory, hands them to a runtime packer and fills the waiting
// images once packing completes. Build has to run first: it lays out transparent images, queues
// the textures, subscribes ShowBadges and then starts the packing routine. ShowBadges finds the
// sprites by the same two-digit names that Build gave the textures, so both name expressions must
// stay in step. The tweens and the spark fountain are set up in the same call but take nothing
// from the packing.
constexpr int BadgeTexels = 96;

// A round badge of a hue with a ring and a pip pattern that tells the badges apart.
std::shared_ptr<Engine::Texture> PaintBadge(int number)
{
    auto texture = Engine::Texture::Create(BadgeTexels, BadgeTexels, Engine::TextureFormat::RGBA32, false,
                                           "badge " + std::to_string(number));
    std::vector<Engine::Color32> texels(BadgeTexels * BadgeTexels);
    // Steps of one twelfth run from 0 to 11/12. A hue of 1 would repeat badge 0, and the division
    // stops short of it.
    const float hue = static_cast<float>(number) / EffectsScreen::BadgeCount;
    // The cosine is remapped to 0..1, so a channel stays within 60..250 and fits a byte. Shifts of
    // about a third of a turn spread the three channels: badge 0 gets 250 for red and about 109
    // for green and blue.
    auto channel = [hue](float shift) {
        const float v = 0.5f + 0.5f * std::cos(6.2831853f * (hue + shift));
        return static_cast<std::uint8_t>(60 + 190 * v);
    };
    const Engine::Color32 fill(channel(0), channel(0.33f), channel(0.67f), 255);
    // 47.5 lies between the two middle texels, which keeps the badge symmetrical on an even width.
    const float centre = (BadgeTexels - 1) * 0.5f;
    for (int y = 0; y < BadgeTexels; ++y)
        for (int x = 0; x < BadgeTexels; ++x) {
            const float dx = x - centre, dy = y - centre, r = std::sqrt(dx * dx + dy * dy);
            Engine::Color32 c(0, 0, 0, 0);
            // Each later test paints over the earlier ones: a cream disc to radius 46, the fill to
            // 40, then the pips. What stays cream between 40 and 46 is the ring.
            if (r < 46) c = Engine::Color32(250, 244, 228, 255);
            if (r < 40) c = fill;
            // Turns the angle into sectors, 3 to 7 of them by number. With 7 sectors the value can
            // fall to -3.5, and fmod keeps the sign, so the 8 added below makes it positive before
            // the fraction is taken. The first half of a sector becomes a pip.
            const float angle = std::atan2(dy, dx) * (number % 5 + 3) / 6.2831853f;
            if (r < 28 && r > 14 && std::fmod(angle + 8.0f, 1.0f) < 0.5f) c = Engine::Color32(250, 244, 228, 255);
            texels[static_cast<std::size_t>(y) * BadgeTexels + x] = c;
        }
    texture->WriteBlock(0, 0, BadgeTexels, BadgeTexels, texels);
    texture->Apply();
    return texture;
}

} // namespace

void EffectsScreen::Build(const ScreenServices& services)
{
    // Kept as a member because ShowBadges needs it after Build has returned.
    services_ = services;
    Engine::SceneObject* screen = Owner();
    MakeLabel("title", screen, "特效", 72, {900, 120}, {0, 1000}, Palette::Accent);
    MakeLabel("atlas caption", screen, "运行时图集：12 枚徽章打进一张图集", 40, {1000, 70}, {0, 880}, Palette::Dim);

    // the badges wait in a grid of 4 x 3 for their sprites
    for (int i = 0; i < BadgeCount; ++i) {
        // Integer division gives the row and the remainder the column: badge 5 is column 1, row 1,
        // at x -120, y 480.
        const float x = -360.0f + 240.0f * (i % 4), y = 700.0f - 220.0f * (i / 4);
        Engine::UI::Image* badge = MakePanel("badge " + std::to_string(i), screen, {180, 180}, {x, y}, {1, 1, 1, 0});
        badge->SetRaycastTarget(false);
        badges_.push_back(badge);
    }
    auto* packer = screen->AttachComponent<DynamicAtlas::AssetPacker>();
    // The two digits pad the name with a zero, as in badge03 and badge11. This holds up to 99
    // badges.
    for (int i = 0; i < BadgeCount; ++i)
        packer->AddTexture(PaintBadge(i), "badge" + std::to_string(i / 10) + std::to_string(i % 10));
    // Subscribed before the routine starts, so the completion cannot slip past. The packer_
    // reference is also set first, because ShowBadges reads it.
    packer->OnCompleted.AddListener(Engine::Callback<void()>(this, &EffectsScreen::ShowBadges));
    packer_ = packer;
    packer->StartRoutine("Packer", packer->Packer());

    // tweens: one badge slides to and fro, one pulses
    MakeLabel("tween caption", screen, "补间：往返、脉动、变色与滚动数字", 40, {1000, 70}, {0, 120}, Palette::Dim);
    Engine::UI::Image* slider = MakePanel("sliding badge", screen, {120, 120}, {-380, 0}, Palette::Accent);
    auto* slide = Engine::PositionTween::Begin(slider->Owner(), 1.6f, {380, 0, 0});
    slide->style = Engine::TweenStyle::PingPong;
    slide->curve = Engine::EasingCurve::EaseInOut();
    Engine::UI::Image* pulsing = MakePanel("pulsing badge", screen, {140, 140}, {0, -200}, Palette::Green);
    auto* pulse = Engine::ScaleTween::Begin(pulsing->Owner(), 0.8f, {1.35f, 1.35f, 1});
    // The pulse takes 1.6 s there and back and the colour tween below 2.4 s, so size and colour
    // fall into step again every 4.8 s.
    pulse->style = Engine::TweenStyle::PingPong;
    // the tween components: the pulsing badge's colour, and a score that rolls up
    auto* tint = pulsing->Owner()->AttachComponent<TweenImageColor>();
    tint->from = Palette::Green;
    tint->to = Palette::Blue;
    tint->duration = 1.2f;
    tint->style = Engine::TweenStyle::PingPong;
    Engine::UI::Text* score = MakeLabel("score", screen, "", 56, {500, 90}, {300, -200}, Palette::Accent);
    auto* roll = score->Owner()->AttachComponent<TweenNumber>();
    roll->sFormat = "积分 {0}";
    roll->from = 0;
    roll->to = 12800;
    roll->duration = 2.5f;
    roll->style = Engine::TweenStyle::Loop;

    // sparks: a fountain with a fixed seed, so that every run throws the same sparks
    MakeLabel("particles caption", screen, "粒子：火花喷泉", 40, {1000, 70}, {0, -380}, Palette::Dim);
    Engine::UI::UIRectangle* fountain = MakeRect("fountain", screen, {10, 10}, {0, -820});
    auto* sparks = fountain->Owner()->AttachComponent<Engine::ParticleSystem>();
    // The automatic seed has to be off for the fixed one below to count.
    sparks->useAutoRandomSeed = false;
    sparks->randomSeed = 23;
    // With lifetimes of 1.0 to 1.6 s, 60 sparks a second means roughly 60 to 96 alive at once.
    sparks->rateOverTime = 60;
    sparks->startLifetime = {1.0f, 1.6f};
    sparks->startSpeed = {700.0f, 1000.0f};
    sparks->startSize = {14.0f, 26.0f};
    sparks->spreadAngle = 40;
    // Pulls against the start speed: a spark thrown straight up at 1000 for 1.6 s climbs 1600 -
    // 640 = 960 units, one at 700 for 1 s climbs 450.
    sparks->gravity = {0, -500, 0};
    sparks->startColor = {1.0f, 0.8f, 0.3f, 1};
    sparks->colorOverLifetime = true;
    // The alpha of 0 lets a spark fade out instead of vanishing at the end of its life.
    sparks->endColor = {1.0f, 0.3f, 0.1f, 0};
    fountain->Owner()->AttachComponent<Engine::ParticleRenderer>();
}

void EffectsScreen::ShowBadges()
{
    // The second bound keeps the index inside badges_ if fewer images than BadgeCount were made.
    for (int i = 0; i < BadgeCount && i < static_cast<int>(badges_.size()); ++i) {
        if (!badges_[i]) continue;
        badges_[i]->SetSprite(packer_->GetSprite("badge" + std::to_string(i / 10) + std::to_string(i % 10)));
        // Opaque white ends the transparent wait and leaves the sprite's own colours untinted.
        badges_[i]->SetColor({1, 1, 1, 1});
    }
    if (services_.tell) services_.tell("图集已打包：" + std::to_string(packer_->GetTextures().size()) + " 张纹理");
}

} // namespace Quill
