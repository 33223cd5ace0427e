#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/render/mesh_builder.h"

namespace bl {
namespace {

struct ShapeCase {
  std::string name;
  std::function<void(MeshBuilder&)> add;
  glm::vec3 inside;  // a point inside the closed shape
};

// Every face of a closed shape must face away from its inside, or the sun
// lights the wrong side of half the car.
TEST(MeshBuilder, ClosedShapesHaveOutwardFlatNormals) {
  const glm::vec4 red(1, 0, 0, 1);
  const ShapeCase cases[] = {
      {"box",
       [&](MeshBuilder& b) {
         b.addBox({1, 2, 3}, {2, 1, 4}, red);
       },
       {1, 2, 3}},
      {"turned box",
       [&](MeshBuilder& b) {
         b.addBox({0, 0, 0}, {1, 2, 3}, red, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 1, 0))));
       },
       {0, 0, 0}},
      {"cylinder along x",
       [&](MeshBuilder& b) {
         b.addCylinder({0, 0, 0}, {2, 0, 0}, 0.5f, 8, red);
       },
       {1, 0, 0}},
      {"cylinder along y",
       [&](MeshBuilder& b) {
         b.addCylinder({0, 0, 0}, {0, 3, 0}, 1.0f, 5, red);
       },
       {0, 1.5f, 0}},
      {"cone",
       [&](MeshBuilder& b) {
         b.addCone({0, 0, 0}, {0, 0, 2}, 1.0f, 6, red);
       },
       {0, 0, 0.5f}},
      {"sphere",
       [&](MeshBuilder& b) {
         b.addSphere({0, 1, 0}, 2.0f, red, 4, 7);
       },
       {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    c.add(b);
    auto mesh = b.build();
    ASSERT_GT(mesh->triangleCount(), 0);
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      uint32_t i0 = mesh->indices[t], i1 = mesh->indices[t + 1], i2 = mesh->indices[t + 2];
      glm::vec3 centroid = (mesh->positions[i0] + mesh->positions[i1] + mesh->positions[i2]) / 3.0f;
      glm::vec3 n = mesh->normals[i0];
      // Flat shading: the three corners of a face share its normal.
      EXPECT_EQ(n, mesh->normals[i1]);
      EXPECT_EQ(n, mesh->normals[i2]);
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
      EXPECT_GT(glm::dot(n, centroid - c.inside), 0.0f) << "triangle " << t / 3;
    }
  }
}

TEST(MeshBuilder, BoxBoundsAndCounts) {
  MeshBuilder b;
  b.addBox({1, 2, 3}, {2, 4, 6}, glm::vec4(1));
  auto mesh = b.build();
  EXPECT_EQ(mesh->triangleCount(), 12);
  EXPECT_EQ(mesh->bounds().min, glm::vec3(0, 0, 0));
  EXPECT_EQ(mesh->bounds().max, glm::vec3(2, 4, 6));
  EXPECT_EQ(b.triangleCount(), 0) << "build() empties the builder";
}

// A squashed wheel appended into a car body must keep normals perpendicular to
// its faces, which a plain matrix multiply of the normals would not.
TEST(MeshBuilder, AppendUsesInverseTransposeForNormals) {
  MeshBuilder part;
  part.addQuad({0, 0, 0}, {0, 1, 1}, {1, 1, 1}, {1, 0, 0}, glm::vec4(1));  // slanted face
  auto quad = part.build();
  glm::mat4 squash = glm::scale(glm::mat4(1.0f), glm::vec3(1, 4, 1));
  MeshBuilder whole;
  whole.append(*quad, squash);
  const Mesh& m = whole.peek();
  glm::vec3 edge = m.positions[1] - m.positions[0];
  EXPECT_NEAR(glm::dot(m.normals[0], edge), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(m.normals[0]), 1.0f, 1e-5f);
}

TEST(MeshBuilder, BoundsOfTransformedBoxContainEveryCorner) {
  Bounds b;
  b.encapsulate(glm::vec3(-1, -1, -1));
  b.encapsulate(glm::vec3(1, 1, 1));
  glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)), 0.785398f,
                            glm::vec3(0, 1, 0));
  Bounds t = b.transformed(m);
  EXPECT_NEAR(t.max.x, 10 + std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(t.min.x, 10 - std::sqrt(2.0f), 1e-4f);
  EXPECT_TRUE(Bounds{}.transformed(m).empty());
}

}  // namespace
}  // namespace bl
