// Switching the image's sprite by index or name.
#include "ui/widgets/ImageSeletable.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/ui/graphics/Image.h"

// Swaps the sprite of the image on the same object and enables the image according to whether it
// holds one. Each setter looks the image up through init first, so it can be called before the
// first frame. The two-argument forms run the plain setter and then resize the image if asked.
ENGINE_REGISTER_COMPONENT("Stagehand", ImageSeletable);

void ImageSeletable::init()
{
    if (m_inited) return;
    // Marked before the search, so an object without an image is searched just once.
    m_inited = true;
    m_Image = Owner()->FindComponent<Engine::UI::Image>();
}

void ImageSeletable::setSprite(int index)
{
    init();
    Engine::UI::Image* image = m_Image.Get();
    const int count = static_cast<int>(m_SeletabeSprites.size());
    if (index >= 0 && index < count) {
        // An entry in range may be null, and the enabling step below then goes by what the image
        // holds afterwards.
        if (image) image->SetSprite(m_SeletabeSprites[static_cast<std::size_t>(index)]);
    } else {
        Engine::Debug::LogError(Owner()->Name() + "spriteIndex=" + std::to_string(index) +
                                " length=" + std::to_string(count));
    }
    // without an image on the object there is nothing to show or hide
    if (image) image->SetEnabled(image->GetSprite() != nullptr);
}

void ImageSeletable::setSprite(const std::string& spriteName)
{
    init();
    Engine::UI::Image* image = m_Image.Get();
    if (image)
        for (const auto& sprite : m_SeletabeSprites)
            if (sprite && sprite->Name() == spriteName) image->SetSprite(sprite);
    if (image && image->GetSprite()) {
        image->SetEnabled(true);
        return;
    }
    if (image) image->SetEnabled(false);
    Engine::Debug::LogError(Owner()->Name() + " missing sprite:" + spriteName);
}

void ImageSeletable::setSprite(int index, bool beNativesize)
{
    setSprite(index);
    FitNativeSize(beNativesize);
}

void ImageSeletable::setSprite(const std::string& spriteName, bool beNativesize)
{
    setSprite(spriteName);
    FitNativeSize(beNativesize);
}

// Relies on setSprite having run init and chosen the sprite, since the native size comes from the
// sprite shown.
void ImageSeletable::FitNativeSize(bool beNativesize)
{
    if (Engine::UI::Image* image = m_Image.Get(); image && beNativesize) image->SetNativeSize();
}
