// The meshes an image draws a sprite with, as plain functions of a rectangle, texture
// coordinates and a colour (no scene objects): the whole rectangle, nine slices around a border,
// and a part of the rectangle filled along an axis or around its centre.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

namespace Engine::UI {

class MeshBuilder;

// How a filled image grows as its fill amount goes from 0 to 1.
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a horizontal fill starts.
enum class FillOriginHorizontal { Left = 0, Right = 1 };
// Where a vertical fill starts.
enum class FillOriginVertical { Bottom = 0, Top = 1 };
// Where a radial fill starts: the middle of an edge.
enum class FillOrigin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class ImageMeshes {
public:
    ImageMeshes() = delete;

    // The rectangle as one quad with the texture coordinates (u-min, v-min, u-max, v-max).
    static void AddSimple(MeshBuilder& mesh, const Rect& rect, Vector4 uv, Color32 color);
    // Nine slices: the corners keep the border's size (left, bottom, right, top in units), the
    // edges stretch along one axis and the centre along both (left out unless fillCenter).
    // Borders wider or taller than the rectangle shrink in proportion, so the slices never
    // overlap. Slices of no width or height are left out.
    static void AddSliced(MeshBuilder& mesh, const Rect& rect, Vector4 outerUV, Vector4 innerUV, Vector4 border,
                          bool fillCenter, Color32 color);
    // The part of the rectangle that the fill amount (0..1) shows, with the texture coordinates
    // cut to match. Horizontal and vertical fills grow from the origin's edge (0: left or bottom,
    // 1: right or top); the radial fill sweeps around the centre from the middle of the origin's
    // edge (FillOrigin360), clockwise or not, in the rectangle's proportions (a quarter of the
    // amount covers a quarter of the rectangle).
    static void AddFilled(MeshBuilder& mesh, const Rect& rect, Vector4 uv, FillMethod method, int origin, float amount,
                          bool clockwise, Color32 color);
    // The largest rectangle of the aspect (width over height) inside the rectangle, placed by the
    // pivot (fractions of the rectangle's size) as the rectangle is.
    static Rect FitAspect(const Rect& rect, float aspect, Vector2 pivot);
};

} // namespace Engine::UI
