// The mesh builder's vertices, triangles and triangle streams.
#include "platform/ui/graphics/MeshBuilder.h"

#include "platform/core/base/Exceptions.h"

#include <string>

namespace Engine::UI {

// Holds a mesh as a vertex list and an index list that refers into it. Every index names an
// existing vertex: AddTriangle checks its arguments, AddQuad and LoadTriangleStream number the
// vertices they have just stored, and vertices are removed only together with all indices.
// ReadTriangleStream relies on this and looks vertices up unchecked.
void MeshBuilder::Clear()
{
    vertices_.clear();
    indices_.clear();
}

void MeshBuilder::AddTriangle(int index0, int index1, int index2)
{
    const int count = VertexCount();
    for (int index : {index0, index1, index2})
        if (index < 0 || index >= count)
            throw ArgumentOutOfRangeException("triangle index " + std::to_string(index) + " names no vertex of " +
                                              std::to_string(count));
    // Reached only when all three indices have passed, so a throw leaves the mesh as it was.
    indices_.insert(indices_.end(), {index0, index1, index2});
}

void MeshBuilder::AddQuad(std::span<const UIVertex, 4> quad)
{
    const int first = VertexCount();
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void MeshBuilder::CheckVertex(int index) const
{
    if (index < 0 || index >= VertexCount())
        throw IndexOutOfRangeException("vertex " + std::to_string(index) + " of a mesh of " +
                                       std::to_string(VertexCount()) + " vertices");
}

UIVertex MeshBuilder::ReadVertex(int index) const
{
    CheckVertex(index);
    return vertices_[static_cast<std::size_t>(index)];
}

void MeshBuilder::WriteVertex(int index, const UIVertex& vertex)
{
    CheckVertex(index);
    vertices_[static_cast<std::size_t>(index)] = vertex;
}

void MeshBuilder::ReadTriangleStream(std::vector<UIVertex>& stream) const
{
    stream.clear();
    stream.reserve(indices_.size());
    // Vertices shared by triangles are repeated, and those that no triangle uses are dropped.
    for (int index : indices_) stream.push_back(vertices_[static_cast<std::size_t>(index)]);
}

void MeshBuilder::LoadTriangleStream(std::span<const UIVertex> stream)
{
    // The stream must not view this builder's own vertices, as they are cleared before it is read.
    Clear();
    vertices_.assign(stream.begin(), stream.end());
    // Rounds down: 8 vertices give 2 triangles over indices 0 to 5.
    const int triangles = static_cast<int>(stream.size() / 3);
    indices_.reserve(static_cast<std::size_t>(triangles) * 3);
    for (int i = 0; i < triangles * 3; ++i) indices_.push_back(i);
}

} // namespace Engine::UI
