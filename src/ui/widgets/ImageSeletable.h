// An image that switches among preset sprites, by index or by name, and shows itself only while
// it has a sprite. A bad index or an unknown name is logged as an error with the object's name
// and leaves the sprite shown before. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
} // namespace Engine

namespace Engine::UI {
class Image;
} // namespace Engine::UI

class ImageSeletable : public Engine::Component {
    ENGINE_COMPONENT(ImageSeletable, "ImageSeletable")
public:
    ImageSeletable() = default;
    // A copy has the sprites; it takes its own image on first use.
    ImageSeletable(const ImageSeletable& other) : Component(other), m_SeletabeSprites(other.m_SeletabeSprites) {}

    // The sprites to choose from, as the scene gives them.
    std::vector<std::shared_ptr<Engine::Sprite>> m_SeletabeSprites;

    // Shows sprite index; out of range logs "<name>spriteIndex=<index> length=<count>" and keeps
    // the sprite. Either way the image is enabled exactly when it has a sprite.
    void setSprite(int index);
    // Shows the last sprite of that name; without one the sprite stays, and when the image then
    // has none it is disabled and "<name> missing sprite:<spriteName>" is logged.
    void setSprite(const std::string& spriteName);
    // As setSprite(index), then sizes the image to its sprite when beNativesize.
    void setSprite(int index, bool beNativesize);
    // As setSprite(spriteName), then sizes the image to its sprite when beNativesize.
    void setSprite(const std::string& spriteName, bool beNativesize);

protected:
    void OnFirstFrame() override { init(); }

private:
    // Takes the image on this object, once.
    void init();
    // Sizes the image to its sprite's native size when asked.
    void FitNativeSize(bool beNativesize);

    bool m_inited = false;
    Engine::Ref<Engine::UI::Image> m_Image;
};
