// Simple, sliced and filled image meshes.
#include "platform/ui/graphics/ImageMeshes.h"

#include "platform/math/Mathf.h"
#include "platform/ui/graphics/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine::UI {

namespace {

// Builds the quads and triangle fans of an image from plain numbers and appends them to the
// MeshBuilder, keeping no state between calls. Simple images, the cells of a sliced one and
// straight fills all end in this AddQuad, which orders the corners bottom-left, top-left,
// top-right, bottom-right as the builder expects. A partial radial fill goes through AddRadial
// instead, which works on a square from -1 to 1 and maps the result to the rectangle last.
// FitAspect adds nothing to a mesh; it only computes the rectangle to draw in.
void AddQuad(MeshBuilder& mesh, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
             Color32 color)
{
    mesh.AddQuad({UIVertex::Make({x0, y0, 0}, color, {u0, v0}), UIVertex::Make({x0, y1, 0}, color, {u0, v1}),
                  UIVertex::Make({x1, y1, 0}, color, {u1, v1}), UIVertex::Make({x1, y0, 0}, color, {u1, v0})});
}

// The point where the ray from the centre of the square -1..1 at the angle leaves the square.
Vector2 SquareEdgePoint(float degrees)
{
    const float c = std::cos(degrees * Mathf::Deg2Rad), s = std::sin(degrees * Mathf::Deg2Rad);
    // Stretches the direction until its longer component is 1: at 45 degrees both are about 0.707,
    // t is about 1.414 and the point is (1, 1). Sine and cosine are never both zero, so the
    // division holds; the clamp below removes rounding overshoot.
    const float t = 1.0f / std::max(std::fabs(c), std::fabs(s));
    return {Mathf::Clamp(c * t, -1.0f, 1.0f), Mathf::Clamp(s * t, -1.0f, 1.0f)};
}

// Draws a fan from the centre to the swept part of the rim. For origin 0, clockwise and amount
// 0.25, the sweep runs from 270 down to 180 degrees: the rim is the bottom middle, the bottom-left
// corner and the left middle, which makes two triangles.
void AddRadial(MeshBuilder& mesh, const Rect& rect, Vector4 uv, int origin, float amount, bool clockwise, Color32 color)
{
    static constexpr float startAngles[] = {270.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
    const float start = startAngles[Mathf::Clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f;
    // the swept angle (0 at the start, growing along the fill) of an angle of the square
    auto along = [&](float degrees) {
        const float d = clockwise ? start - degrees : degrees - start;
        return Mathf::Repeat(d, 360.0f);
    };
    auto angleAt = [&](float swept) { return clockwise ? start - swept : start + swept; };

    std::vector<Vector2> rim{SquareEdgePoint(angleAt(0.0f))};
    std::vector<float> corners;
    // A corner strictly inside the sweep needs its own rim point, or the triangle across it would
    // cut the corner off. Corners at either end are left out, as the end points already stand
    // there.
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        if (const float a = along(corner); a > 0.0f && a < sweep) corners.push_back(a);
    // The corners were visited by angle on the square, but the fan needs them in the order the
    // sweep meets them.
    std::sort(corners.begin(), corners.end());
    for (float a : corners) rim.push_back(SquareEdgePoint(angleAt(a)));
    rim.push_back(SquareEdgePoint(angleAt(sweep)));

    // from the square to the rectangle and its texture coordinates
    auto vertex = [&](Vector2 n) {
        const float fx = (n.x + 1.0f) * 0.5f, fy = (n.y + 1.0f) * 0.5f;
        return UIVertex::Make({rect.x + fx * rect.width, rect.y + fy * rect.height, 0}, color,
                              {uv.x + fx * (uv.z - uv.x), uv.y + fy * (uv.w - uv.y)});
    };
    // Taken before the vertices are added, because the mesh may already hold others. The triangles
    // come last, since AddTriangle rejects an index whose vertex does not exist yet.
    const int centre = mesh.VertexCount();
    mesh.AddVertex(vertex({0.0f, 0.0f}));
    for (Vector2 point : rim) mesh.AddVertex(vertex(point));
    for (int i = 0; i + 1 < static_cast<int>(rim.size()); ++i) mesh.AddTriangle(centre, centre + 1 + i, centre + 2 + i);
}

} // namespace

void ImageMeshes::AddSimple(MeshBuilder& mesh, const Rect& rect, Vector4 uv, Color32 color)
{
    AddQuad(mesh, rect.XMin(), rect.YMin(), rect.XMax(), rect.YMax(), uv.x, uv.y, uv.z, uv.w, color);
}

void ImageMeshes::AddSliced(MeshBuilder& mesh, const Rect& rect, Vector4 outerUV, Vector4 innerUV, Vector4 border,
                            bool fillCenter, Color32 color)
{
    // borders that do not fit shrink in proportion, so that opposite slices meet at most
    float left = std::max(0.0f, border.x), bottom = std::max(0.0f, border.y);
    float right = std::max(0.0f, border.z), top = std::max(0.0f, border.w);
    if (left + right > rect.width && left + right > 0.0f) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and leave no
        // middle column. A negative width counts as 0.
        const float k = std::max(0.0f, rect.width) / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float k = std::max(0.0f, rect.height) / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.XMin(), rect.XMin() + left, rect.XMax() - right, rect.XMax()};
    const float ys[4] = {rect.YMin(), rect.YMin() + bottom, rect.YMax() - top, rect.YMax()};
    const float us[4] = {outerUV.x, innerUV.x, innerUV.z, outerUV.z};
    const float vs[4] = {outerUV.y, innerUV.y, innerUV.w, outerUV.w};
    // bottom row first, left to right
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) continue;
            if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
            AddQuad(mesh, xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row], us[column + 1],
                    vs[row + 1], color);
        }
}

void ImageMeshes::AddFilled(MeshBuilder& mesh, const Rect& rect, Vector4 uv, FillMethod method, int origin,
                            float amount, bool clockwise, Color32 color)
{
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f) return;
    float x0 = rect.XMin(), x1 = rect.XMax(), y0 = rect.YMin(), y1 = rect.YMax();
    float u0 = uv.x, u1 = uv.z, v0 = uv.y, v1 = uv.w;
    switch (method) {
    case FillMethod::Horizontal:
        if (origin == static_cast<int>(FillOriginHorizontal::Right)) {
            // Position and texture coordinate are cut by the same fraction, so the sprite is
            // cropped and not squeezed. With x from 0 to 200, u from 0 to 1 and amount 0.25, the
            // quad runs from x 150 and u 0.75 to the right edge.
            x0 = x1 - rect.width * amount;
            u0 = u1 - (uv.z - uv.x) * amount;
        } else {
            x1 = x0 + rect.width * amount;
            u1 = u0 + (uv.z - uv.x) * amount;
        }
        break;
    case FillMethod::Vertical:
        if (origin == static_cast<int>(FillOriginVertical::Top)) {
            y0 = y1 - rect.height * amount;
            v0 = v1 - (uv.w - uv.y) * amount;
        } else {
            y1 = y0 + rect.height * amount;
            v1 = v0 + (uv.w - uv.y) * amount;
        }
        break;
    case FillMethod::Radial360:
        // A full circle is just the whole rectangle, so it falls through to the single quad below.
        if (amount < 1.0f) {
            AddRadial(mesh, rect, uv, origin, amount, clockwise, color);
            return;
        }
        break;
    }
    AddQuad(mesh, x0, y0, x1, y1, u0, v0, u1, v1, color);
}

Rect ImageMeshes::FitAspect(const Rect& rect, float aspect, Vector2 pivot)
{
    // Written as a negated test so that an aspect that is not a number also returns the rectangle
    // unchanged.
    if (!(aspect > 0.0f) || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    Rect fitted = rect;
    // The rectangle is too wide, so its height stays and the spare width is shared out by the
    // pivot: 200 by 100 with aspect 1 and pivot 0.5 becomes 100 by 100, moved right by 50.
    if (rect.width / rect.height > aspect) {
        fitted.width = rect.height * aspect;
        fitted.x += (rect.width - fitted.width) * pivot.x;
    } else {
        fitted.height = rect.width / aspect;
        fitted.y += (rect.height - fitted.height) * pivot.y;
    }
    return fitted;
}

} // namespace Engine::UI
