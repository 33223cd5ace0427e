#pragma once
/// UiBatcher: the UI's GLES 3 2D drawing (internal).
///
/// One vertex format, three small shaders: the edges and corners of rounded
/// rectangles and rings are quads whose fragment shader evaluates a rounded-box
/// distance field (so corners and circles are smooth at every size), text quads
/// sample the glyph atlas, and the inside of a box and plain triangles are
/// filled flat. On a software rasteriser a pixel's cost is its shader and its
/// blend, so a box's inside, where the distance field is 1 anyway, goes through
/// the flat shader, and unblended when its colour is opaque; so do its straight
/// edges, as quads whose alpha ramps over the edge pixel: only the corners
/// need the field. Vertices collect
/// into one buffer in drawing order; a run of one kind is one draw call.
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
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
  void roundedRect(glm::vec2 center, glm::vec2 halfSize, float radius, glm::vec4 color, float border = 0.0f,
                   float angle = 0.0f);
  void circle(glm::vec2 center, float radius, glm::vec4 color, float border = 0.0f);
  /// A stroke with round caps from a to b, `width` px thick.
  void line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
  void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
  /// A quad of the glyph atlas: window-px box and atlas uv box.
  void glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);

  /// Vertices and draw calls of the last frame (benchmarks, tests). Pixels
  /// drawn with blending (every kind but the opaque flat fill) are counted
  /// as their quads' area, in `lastBlendedArea`.
  int lastVertexCount() const { return lastVertices_; }
  int lastDrawCalls() const { return lastDrawCalls_; }
  double lastBlendedArea() const { return lastBlendedArea_; }

 private:
  struct Vertex {
    float x, y;
    float u, v;          // atlas uv, or position relative to the box centre
    float halfW, halfH;  // box half size (px)
    float radius, border;
    float mode;  // unused by the shaders; kept for the layout
    uint8_t r, g, b, a;
  };
  /// What shades a run of vertices.
  enum class Kind { opaqueFill, blendedFill, box, glyph };
  struct Run {
    Kind kind;
    int first, count;
  };
  struct Program {
    unsigned id = 0;
    int viewportLoc = -1, atlasLoc = -1;
  };
  bool ensureGl();
  bool buildProgram(Program& p, unsigned vertexShader, const char* fragment);
  void uploadAtlas();
  void flush();
  void push(Kind kind, const Vertex& v);
  /// One axis-aligned quad of six vertices from a template vertex.
  void quad(Kind kind, const Vertex& base, glm::vec2 center, glm::vec2 min, glm::vec2 max);
  /// An axis-aligned box or ring (border 0 or at least 1 px) whose frame is
  /// wider than `m` px: the distance field at its corners only.
  void straightEdgedBox(const Vertex& base, glm::vec2 center, glm::vec2 half, float m, glm::vec4 color,
                        float border);
  void gradient(const Vertex& base, std::pair<glm::vec2, glm::vec2> from, std::pair<glm::vec2, glm::vec2> to,
                float fromAlpha, float toAlpha);

  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  Program programs_[4];  // by Kind; the two fills share one program
  unsigned vao_ = 0, vbo_ = 0, atlas_ = 0;
  double blendedArea_ = 0, lastBlendedArea_ = 0;
  uint64_t atlasGeneration_ = ~0ull;
  int width_ = 0, height_ = 0;
  bool glFailed_ = false;
  int drawCalls_ = 0, lastVertices_ = 0, lastDrawCalls_ = 0;
  // GL state restored by end()
  bool hadDepth_ = false, hadCull_ = false, hadBlend_ = false, hadScissor_ = false;
};

}  // namespace bl
