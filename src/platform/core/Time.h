// The frame clock as components see it: frame times, the time scale, the time since start-up and
// the frame count, all read from the running player loop.
#pragma once

namespace Engine {

class Time {
public:
    // Scaled seconds of the current frame.
    static float FrameTime();
    // Unscaled seconds of the current frame.
    static float UnscaledFrameTime();
    // The factor between real and scaled time (1 by default).
    static float TimeScale();
    // Sets the time scale; negative values and NaN count as 0.
    static void SetTimeScale(float scale);
    // Scaled seconds since start-up, as of the start of this frame.
    static double TimeSinceStartUp();
    // Unscaled seconds since start-up, as of the start of this frame.
    static double UnscaledTimeSinceStartUp();
    // Real seconds since start-up, read from the clock right now.
    static double RealTimeSinceStartUp();
    // Frames begun since start-up (the first frame is 1).
    static int FrameCount();
};

} // namespace Engine
