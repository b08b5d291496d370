// Render targets: checking what they are made with.
#include "platform/render/RenderTarget.h"

#include "platform/core/base/Exceptions.h"

namespace Engine {

namespace {
// Checks the description of a render target before any object is built, so a rejected one leaves
// nothing behind. The constructor then passes the size to TextureBase, keeps the whole description
// and turns the bilinear flag into a filter. Both limits are inclusive: a side of 16384 passes and
// 16385 raises.
constexpr int MaxSide = 16384;
}

std::shared_ptr<RenderTarget> RenderTarget::Create(const RenderTargetDescription& description, const std::string& name)
{
    if (description.width < 1 || description.height < 1 || description.width > MaxSide || description.height > MaxSide)
        throw ArgumentOutOfRangeException("render target size " + std::to_string(description.width) + "x" +
                                          std::to_string(description.height) + " is outside 1.." +
                                          std::to_string(MaxSide));
    if (description.depthBits != 0 && description.depthBits != 16 && description.depthBits != 24)
        throw ArgumentException("a render target's depth buffer has 0, 16 or 24 bits");
    // The constructor is private, so std::make_shared could not call it; a plain new inside this
    // member can.
    std::shared_ptr<RenderTarget> target(new RenderTarget(description));
    target->SetName(name);
    return target;
}

RenderTarget::RenderTarget(const RenderTargetDescription& description)
    : TextureBase(description.width, description.height), description_(description)
{
    wrapU_ = wrapV_ = TextureWrapMode::Clamp;
    filter_ = description.bilinear ? TextureFilter::Bilinear : TextureFilter::Point;
}

} // namespace Engine
