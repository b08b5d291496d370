// The rules of scrolling as plain arithmetic on boxes and numbers, shared by every scroll view:
// the offset that brings content back inside the view, the rubber band of an overstretched edge,
// the critically damped spring of the elastic return, inertia's decay, the normalised position
// and the content box that is never smaller than the view. Boxes are in the view's local space;
// axis 0 is x, axis 1 is y (up).
#pragma once

#include "platform/math/Box.h"
#include "platform/math/Vector2.h"
#include "platform/ui/controls/ScrollTypes.h"

namespace Engine::UI::ScrollRules {

// Two positions or velocities count as equal below this squared distance.
inline constexpr float SameVectorSquared = 9.9999994e-11f;
// Content that exceeds the view by no more than this needs no scrolling.
inline constexpr float ScrollingSlack = 0.01f;
// A normalised position that moves the content by no more than this is not applied.
inline constexpr float NormalizedMoveSlack = 0.01f;
// Speeds below this (units a second) stop.
inline constexpr float StopSpeed = 1.0f;

// The content box made at least as large as the view on x and y: a smaller axis takes the view's
// size and lines up by the content's pivot (0.5 centres it).
Box AtLeastViewSized(const Box& view, const Box& content, Vector2 contentPivot);

// The correction that brings the content, moved by delta, back inside the view on the axes that
// scroll; zero for unrestricted movement. On x the left edge wins a tie, on y the top edge.
Vector2 OffsetIntoView(const Box& view, const Box& content, Vector2 delta, MovementType movement, bool horizontal,
                       bool vertical);

// How far an edge pulled overStretching past the view shows, against growing resistance:
// approaches viewSize as the pull grows; keeps the pull's sign.
float RubberDelta(float overStretching, float viewSize);

// One step of a critically damped spring from current towards target over smoothTime seconds;
// velocity is read and written. A negative maxSpeed means no speed limit. The result never
// passes the target (the speed is then 0).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

// The velocity after dt seconds of inertia that keeps decelerationRate of the speed a second;
// the same after one second whatever the frame times. Speeds below StopSpeed become 0.
float DecayedVelocity(float velocity, float decelerationRate, float dt);

// Where the view sits in the content along the axis: 0 at the left or bottom end, 1 at the right
// or top end, beyond while overstretched. Content no larger than the view gives 0 or 1.
float NormalizedPosition(const Box& view, const Box& content, int axis);

// Where the content's minimum edge goes for a normalised position along the axis.
float ContentMinFor(const Box& view, const Box& content, float normalized, int axis);

// True when the content exceeds the view along the axis by more than the slack.
bool NeedsScrolling(const Box& view, const Box& content, int axis);

// Box equality as the scroll views test it: same centre and same size, each as vectors.
bool SameBox(const Box& a, const Box& b);

} // namespace Engine::UI::ScrollRules
