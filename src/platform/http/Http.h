// The HTTP client's main-thread entry points for programs and tests that run no player loop.
// With a loop, finished requests become visible at its RequestsComplete stage by themselves.
#pragma once

namespace Engine::Http {

// Makes every request whose transfer has finished done, with its outcome (main thread).
void PumpCompleted();

// Blocks until some transfer has finished and waits for PumpCompleted, or the seconds have
// passed; true when one waits. For programs and tests without a loop, instead of spinning.
bool WaitForCompleted(double maxSeconds);

} // namespace Engine::Http
