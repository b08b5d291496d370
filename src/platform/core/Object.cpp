// Instance ids for engine objects.
#include "platform/core/Object.h"

namespace Engine {

namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++) {}

Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(), instanceId_(nextInstanceId++), name_(other.name_)
{
}

Object::~Object() = default;

} // namespace Engine
