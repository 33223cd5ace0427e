/*
 * Keeps one vertex array with its two buffers per mesh id and refills them when the mesh's version
 * differs from the uploaded one. get() is the way in: it uploads if needed and stamps the current
 * frame, which dropUnusedSince() later compares. Entries hold only a weak reference, so the cache
 * never keeps a mesh alive, and collect() can tell which are gone. Uploading and releasing call
 * GL, so the context must be current, also when the destructor clears a filled cache.
 */
#include "platform/render/gpu_mesh_cache.h"

#include <algorithm>
#include <vector>

namespace bl {

namespace {
// 28 bytes a vertex: colours as normalised bytes keep the vertex fetch small.
struct PackedVertex {
  float pos[3];
  float normal[3];
  uint8_t color[4];
};

// Adding 0.5 before the cut rounds to nearest: 0.45 becomes 114.75, then 115.25, stored as 115.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// The pointer stays valid while other meshes are added, since unordered_map does not move its
// elements, but not after collect(), dropUnusedSince() or clear() erases the entry.
const GpuMesh* GpuMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->indices.empty()) return nullptr;
  GpuMesh& g = entries_[mesh->id()];
  // A new entry starts at version 0, so its first upload relies on the mesh's version being
  // nonzero.
  if (g.version != mesh->version()) {
    upload(g, *mesh);
    ++uploads_;
    g.version = mesh->version();
    g.owner = mesh;
  }
  g.usedFrame = frame_;
  return &g;
}

void GpuMeshCache::upload(GpuMesh& g, const Mesh& mesh) {
  // A refresh keeps the GL names and only replaces the buffer contents.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  std::vector<PackedVertex> verts(mesh.positions.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    const glm::vec3& p = mesh.positions[i];
    // Short normal or colour lists are filled up with an upward normal and opaque white.
    glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
    verts[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}};
  }
  // Indices past the vertex list would read outside the buffer; drop those triangles.
  std::vector<uint32_t> idx;
  idx.reserve(mesh.indices.size());
  auto n = static_cast<uint32_t>(verts.size());
  // An incomplete last triangle is left out: of 7 indices, the first 6 are read.
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    if (mesh.indices[t] < n && mesh.indices[t + 1] < n && mesh.indices[t + 2] < n)
      idx.insert(idx.end(), {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]});
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(PackedVertex)), verts.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound first, and unbound before other
  // code binds an index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                        reinterpret_cast<void*>(offsetof(PackedVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                        reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex),
                        reinterpret_cast<void*>(offsetof(PackedVertex, color)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(idx.size());
  g.bytes = verts.size() * sizeof(PackedVertex) + idx.size() * sizeof(uint32_t);
}

void GpuMeshCache::release(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = GpuMesh{};
}

void GpuMeshCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t GpuMeshCache::dropUnusedSince(uint64_t frame) {
  size_t freed = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The comparison is strict: with frame 100, a copy last used in 99 goes and one used in 100
    // stays.
    if (it->second.usedFrame < frame || it->second.owner.expired()) {
      // Read the size first, because release() resets the entry to zero.
      freed += it->second.bytes;
      release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  return freed;
}

void GpuMeshCache::clear() {
  for (auto& [id, g] : entries_) release(g);
  entries_.clear();
}

}  // namespace bl
