// The mesh builder: quads held as four vertices and read back as six-vertex triangle streams,
// streams loaded back, vertices read and written by index, and triangles that name no vertex.
#include "platform/ui/graphics/MeshBuilder.h"
#include "platform/core/base/Exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using Engine::Color32;
using Engine::UIVertex;
using Engine::Vector3;
using Engine::UI::MeshBuilder;

namespace {

std::array<UIVertex, 4> QuadAt(float x, uint8_t red)
{
    const Color32 c{red, 0, 0, 255};
    return {UIVertex::Make({x, 0, 0}, c, {0, 0}), UIVertex::Make({x, 1, 0}, c, {0, 1}),
            UIVertex::Make({x + 1, 1, 0}, c, {1, 1}), UIVertex::Make({x + 1, 0, 0}, c, {1, 0})};
}

std::vector<float> Xs(const std::vector<UIVertex>& vertices)
{
    std::vector<float> xs;
    for (const UIVertex& v : vertices) xs.push_back(v.position.x);
    return xs;
}

} // namespace

TEST(MeshBuilder, QuadsReadBackAsSixVertexTrianglesAndLoadBackAsTheSameStream)
{
    MeshBuilder mesh;
    mesh.AddQuad(QuadAt(0, 10));
    mesh.AddQuad(QuadAt(5, 20));
    EXPECT_EQ(mesh.VertexCount(), 8);
    EXPECT_EQ(mesh.IndexCount(), 12);

    std::vector<UIVertex> stream{UIVertex{}}; // emptied first
    mesh.ReadTriangleStream(stream);
    ASSERT_EQ(stream.size(), 12u) << "six vertices per quad";
    // (0, 1, 2) and (2, 3, 0) of each quad: x of 0,0,1 then 1,1,0
    EXPECT_EQ(Xs(stream), (std::vector<float>{0, 0, 1, 1, 1, 0, 5, 5, 6, 6, 6, 5}));
    EXPECT_EQ(stream[5].color.r, 10);
    EXPECT_EQ(stream[6].color.r, 20);

    // a recoloured stream loaded back is what the mesh holds, triangle for triangle
    for (UIVertex& v : stream) v.color.g = 99;
    mesh.LoadTriangleStream(stream);
    EXPECT_EQ(mesh.VertexCount(), 12);
    EXPECT_EQ(mesh.IndexCount(), 12);
    std::vector<UIVertex> again;
    mesh.ReadTriangleStream(again);
    EXPECT_EQ(Xs(again), Xs(stream));
    EXPECT_EQ(again[7].color.g, 99);

    // a stream whose length is not a whole number of triangles keeps the extra vertices unused
    mesh.LoadTriangleStream(std::span<const UIVertex>(stream).first(7));
    EXPECT_EQ(mesh.VertexCount(), 7);
    EXPECT_EQ(mesh.IndexCount(), 6);

    mesh.Clear();
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_EQ(mesh.IndexCount(), 0);
    mesh.ReadTriangleStream(again);
    EXPECT_TRUE(again.empty());
}

TEST(MeshBuilder, VerticesAreReadAndWrittenByIndexAndTrianglesMustNameThem)
{
    MeshBuilder mesh;
    mesh.AddVertex(Vector3{1, 2, 0}, Color32{1, 2, 3, 4}, {0.5f, 0.25f});
    mesh.AddVertex(Vector3{3, 4, 0}, Color32::white(), {1, 1});
    mesh.AddVertex(Vector3{5, 6, 0}, Color32::white(), {1, 0});
    mesh.AddTriangle(0, 1, 2);

    UIVertex v;
    mesh.ReadVertex(v, 0);
    EXPECT_EQ(v.position, (Vector3{1, 2, 0}));
    EXPECT_EQ(v.color, (Color32{1, 2, 3, 4}));
    EXPECT_EQ(v.uv0.x, 0.5f);
    EXPECT_EQ(v.uv0.y, 0.25f);
    v.position.x = 42;
    mesh.WriteVertex(0, v);
    EXPECT_EQ(mesh.ReadVertex(0).position.x, 42);

    for (int bad : {-1, 3}) {
        EXPECT_THROW(mesh.ReadVertex(bad), Engine::IndexOutOfRangeException) << bad;
        EXPECT_THROW(mesh.WriteVertex(bad, v), Engine::IndexOutOfRangeException) << bad;
        EXPECT_THROW(mesh.AddTriangle(0, bad, 1), Engine::ArgumentOutOfRangeException) << bad;
    }
    EXPECT_EQ(mesh.IndexCount(), 3) << "a refused triangle adds nothing";
}
