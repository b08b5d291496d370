// The callbacks through which a recycling list asks the game module about its cells: fill a cell
// for a data index, hear that a cell was parked, name the template for an index, hear that the
// selected page changed. Each is a single field on the list, called only when set.
#pragma once

#include "platform/core/base/Callback.h"
#include "ui/scroll/PageBackFunction.h"

#include <string>

namespace Engine {
class SceneObject;
} // namespace Engine

namespace ZK_UIFramework::UI {

// Binds a cell to a data index: fills its contents.
using CallBackFunction = Engine::Callback<void(Engine::SceneObject* go, int index)>;
// A cell has been parked in the cache; release what it holds.
using RecycleBackFunction = Engine::Callback<void(Engine::SceneObject* go)>;
// The name of the template for a data index (empty: the current template).
using SelectBackFunction = Engine::Callback<std::string(int index)>;
// PageBackFunction, told that the selected page changed, is shared with the page scroll.

} // namespace ZK_UIFramework::UI
