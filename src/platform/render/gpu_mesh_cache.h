#pragma once
/// GPU copies of meshes, keyed by Mesh::id(), re-uploaded when a mesh's
/// version changes and freed once the mesh itself is gone.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/render/mesh.h"

namespace bl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  uint64_t usedFrame = 0;  ///< the renderer's frame that last drew it
  size_t bytes = 0;        ///< vertex and index buffers
  std::weak_ptr<Mesh> owner;
};

class GpuMeshCache {
 public:
  ~GpuMeshCache() { clear(); }
  /// The uploaded copy of `mesh` (uploading or refreshing it); null when empty.
  const GpuMesh* get(const std::shared_ptr<Mesh>& mesh);
  /// Frees copies whose mesh no longer exists.
  void collect();
  void clear();
  /// The frame count get() stamps on what it hands out.
  void setFrame(uint64_t frame) { frame_ = frame; }
  /// Frees the copies not drawn since `frame` (low memory: a far version, a
  /// scene's leftovers); they are uploaded again when next drawn. The bytes freed.
  size_t dropUnusedSince(uint64_t frame);
  /// Uploads (first ones and refreshes) since the cache was made.
  long uploadCount() const { return uploads_; }

 private:
  static void upload(GpuMesh& g, const Mesh& mesh);
  static void release(GpuMesh& g);
  std::unordered_map<uint64_t, GpuMesh> entries_;
  long uploads_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace bl
