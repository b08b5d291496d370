// The few building blocks every screen of the game is made of: UI objects on the UI's engine
// layer, plain panels, labels and buttons. Sizes and positions are in the design units of the UI
// root's scaler (1080 wide). Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <string>

namespace Engine {
class SceneObject;
namespace UI {
class Button;
class Image;
class Text;
class UIRectangle;
} // namespace UI
} // namespace Engine

namespace Quill {

// The engine layer that the UI camera draws.
inline constexpr int UILayer = 5;

// The game's colours.
namespace Palette {
inline constexpr Engine::Color Ink{0.12f, 0.13f, 0.17f, 1};
inline constexpr Engine::Color Paper{0.97f, 0.95f, 0.90f, 1};
inline constexpr Engine::Color Panel{0.20f, 0.23f, 0.31f, 0.94f};
inline constexpr Engine::Color Row{0.26f, 0.30f, 0.40f, 1};
inline constexpr Engine::Color RowAlternate{0.23f, 0.27f, 0.36f, 1};
inline constexpr Engine::Color Accent{0.95f, 0.66f, 0.22f, 1};
inline constexpr Engine::Color Blue{0.30f, 0.52f, 0.90f, 1};
inline constexpr Engine::Color Green{0.30f, 0.70f, 0.45f, 1};
inline constexpr Engine::Color Light{0.92f, 0.93f, 0.96f, 1};
inline constexpr Engine::Color Dim{0.62f, 0.66f, 0.74f, 1};
} // namespace Palette

// A UI object under the parent on the UI layer: centred anchors and pivot, the size, at the
// position from the parent's centre.
Engine::UI::UIRectangle* MakeRect(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 size = {},
                                  Engine::Vector2 position = {});
// Stretches the rectangle over its parent, inset by the margins (left, bottom, right, top).
void Stretch(Engine::UI::UIRectangle* rect, float left = 0, float bottom = 0, float right = 0, float top = 0);
// A plain panel of a colour.
Engine::UI::Image* MakePanel(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 size,
                             Engine::Vector2 position, Engine::Color color);
// A label that does not catch the pointer; centred in its rectangle unless told otherwise.
Engine::UI::Text* MakeLabel(const std::string& name, Engine::SceneObject* parent, const std::string& text, int fontSize,
                            Engine::Vector2 size, Engine::Vector2 position = {}, Engine::Color color = Palette::Light);
// A button: a panel with a centred caption; the action runs on each click.
Engine::UI::Button* MakeButton(const std::string& name, Engine::SceneObject* parent, const std::string& caption,
                               Engine::Vector2 size, Engine::Vector2 position, Engine::Color color,
                               std::function<void()> action);

} // namespace Quill
