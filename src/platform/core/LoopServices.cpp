// Which player loop runs: the newest live one, whatever order loops end in.
#include "platform/core/LoopServices.h"

#include <algorithm>
#include <vector>

namespace Engine::Internal {

namespace {
// the live loops, oldest first
std::vector<LoopServices*>& LiveLoops()
{
    static std::vector<LoopServices*> loops;
    return loops;
}
} // namespace

LoopServices* LoopServices::Current() { return LiveLoops().empty() ? nullptr : LiveLoops().back(); }

void LoopServices::Register(LoopServices* loop) { LiveLoops().push_back(loop); }

bool LoopServices::Unregister(LoopServices* loop)
{
    std::erase(LiveLoops(), loop);
    return LiveLoops().empty();
}

} // namespace Engine::Internal
