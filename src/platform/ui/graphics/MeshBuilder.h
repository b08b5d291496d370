// The mesh builder: the vertices and triangles a graphic generates for its mesh, before mesh
// effects rewrite them and the canvas renderer takes them. Positions are in the graphic's local
// space (its rectangle's pivot at the origin).
//
// Two ways of reading the same mesh: as it is held (vertices and triangles by index, four
// vertices and two triangles per quad), or as a triangle stream (three vertices per triangle,
// six per quad), which is what text effects walk glyph by glyph.
//
//   MeshBuilder mesh;
//   mesh.AddQuad({bottomLeft, topLeft, topRight, bottomRight}); // triangles (0,1,2) and (2,3,0)
//   std::vector<UIVertex> stream;
//   mesh.ReadTriangleStream(stream);                            // 6 vertices
//
// Main thread only; a builder is scratch space, handed to one graphic at a time.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/UIVertex.h"

#include <array>
#include <span>
#include <vector>

namespace Engine::UI {

class MeshBuilder {
public:
    MeshBuilder() = default;

    // Empties the mesh: no vertices, no triangles (the memory is kept for the next mesh).
    void Clear();
    // The number of vertices.
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    // The number of triangle corners (three per triangle).
    int IndexCount() const { return static_cast<int>(indices_.size()); }

    // Appends a vertex.
    void AddVertex(const UIVertex& vertex) { vertices_.push_back(vertex); }
    // Appends a vertex at the position with the colour and first texture coordinate.
    void AddVertex(Vector3 position, Color32 color, Vector2 uv)
    {
        vertices_.push_back(UIVertex::Make(position, color, uv));
    }
    // Appends a triangle of three vertex indices. Raises ArgumentOutOfRangeException for an index
    // that names no vertex (yet): such a triangle would read past the mesh when drawn.
    void AddTriangle(int index0, int index1, int index2);
    // Appends four vertices and the triangles (0, 1, 2) and (2, 3, 0) over them: a quad given as
    // bottom-left, top-left, top-right, bottom-right.
    void AddQuad(std::span<const UIVertex, 4> quad);
    void AddQuad(const std::array<UIVertex, 4>& quad) { AddQuad(std::span<const UIVertex, 4>(quad)); }

    // Vertex i. Raises IndexOutOfRangeException when there is no such vertex.
    UIVertex ReadVertex(int index) const;
    // Copies vertex i into `vertex`. Raises IndexOutOfRangeException when there is no such vertex.
    void ReadVertex(UIVertex& vertex, int index) const { vertex = ReadVertex(index); }
    // Replaces vertex i. Raises IndexOutOfRangeException when there is no such vertex.
    void WriteVertex(int index, const UIVertex& vertex);

    // The mesh as a triangle stream: for every triangle its three vertices, in order (a quad gives
    // six). The list is emptied first.
    void ReadTriangleStream(std::vector<UIVertex>& stream) const;
    // Replaces the mesh by a triangle stream: every vertex of it, every three consecutive ones a
    // triangle (a last one or two that make no triangle are kept, unused).
    void LoadTriangleStream(std::span<const UIVertex> stream);

    // The vertices, in order.
    std::span<const UIVertex> Vertices() const { return vertices_; }
    // The triangles' vertex indices, three per triangle.
    std::span<const int> Indices() const { return indices_; }

private:
    void CheckVertex(int index) const;

    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

} // namespace Engine::UI
