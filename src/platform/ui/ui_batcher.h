#pragma once
/// UiBatcher: the UI's GLES 3 2D drawing (internal).
///
/// Everything is one vertex format and one shader: rounded rectangles and rings
/// are quads whose fragment shader evaluates a rounded-box distance field (so
/// corners and circles are smooth at every size), text quads sample the glyph
/// atlas, and plain triangles are filled. Vertices collect into one buffer and go
/// out in as few draw calls as the atlas allows (usually one a frame).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace bl {

class UiBatcher {
 public:
  static UiBatcher& instance();

  /// Starts a frame over a framebuffer of this size (sets GL state).
  bool begin(int widthPx, int heightPx);
  /// Draws what is collected and restores the GL state it changed.
  void end();
  /// Frees the GL objects (context about to go).
  void release();

  /// A filled rounded box, or a ring of `border` px when border > 0; angle in
  /// radians about its centre. Sizes in window pixels.
  void roundedRect(glm::vec2 center, glm::vec2 halfSize, float radius, glm::vec4 color,
                   float border = 0.0f, float angle = 0.0f);
  void circle(glm::vec2 center, float radius, glm::vec4 color, float border = 0.0f);
  /// A stroke with round caps from a to b, `width` px thick.
  void line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
  void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
  /// A quad of the glyph atlas: window-px box and atlas uv box.
  void glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);

  /// Vertices and draw calls of the last frame (benchmarks, tests).
  int lastVertexCount() const { return lastVertices_; }
  int lastDrawCalls() const { return lastDrawCalls_; }

 private:
  struct Vertex {
    float x, y;
    float u, v;          // atlas uv, or position relative to the box centre
    float halfW, halfH;  // box half size (px)
    float radius, border;
    float mode;          // 0 box, 1 glyph, 2 solid
    uint8_t r, g, b, a;
  };
  bool ensureGl();
  void uploadAtlas();
  void flush();
  void push(const Vertex& v) { vertices_.push_back(v); }

  std::vector<Vertex> vertices_;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  int viewportLoc_ = -1, atlasLoc_ = -1;
  uint64_t atlasGeneration_ = ~0ull;
  int width_ = 0, height_ = 0;
  bool glFailed_ = false;
  int drawCalls_ = 0, lastVertices_ = 0, lastDrawCalls_ = 0;
  // GL state restored by end()
  bool hadDepth_ = false, hadCull_ = false, hadBlend_ = false, hadScissor_ = false;
};

}  // namespace bl
