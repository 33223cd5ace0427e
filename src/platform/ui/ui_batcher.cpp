#include "ui_batcher.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "font_atlas.h"
#include "platform/core/log.h"

namespace bl {

namespace {

// Maps window pixels with y pointing down to clip space: in a 200 x 100 viewport, (50, 25) becomes
// (-0.5, 0.5). The locations must match the attribute numbers set in ensureGl().
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aBox;   // half size, radius, border
layout(location = 4) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vBox;
out vec4 vColor;
void main() {
  vUv = aUv;
  vBox = aBox;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// Signed distance to a rounded box, one pixel of antialiasing.
const char* kBoxFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vBox;
in vec4 vColor;
out vec4 outColor;
void main() {
  vec2 q = abs(vUv) - vBox.xy + vec2(vBox.z);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vBox.z;
  float alpha = clamp(0.5 - d, 0.0, 1.0);
  if (vBox.w > 0.0) alpha *= clamp(0.5 + d + vBox.w, 0.0, 1.0);
  outColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// The atlas has a single channel, so red is the glyph's coverage and scales the alpha.
const char* kGlyphFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() { outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

const char* kFillFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// Returns 0 after logging a failed compile, so callers can test the id as a flag.
unsigned compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    logError("ui: shader does not compile: ", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Clamping first keeps values outside 0..1 from wrapping in the cast: 1.2 gives 255, 0.5 gives
// 128.
uint8_t toByte(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

UiBatcher& UiBatcher::instance() {
  static UiBatcher batcher;
  return batcher;
}

// Links a fragment shader with the shared vertex shader, which stays the caller's to delete. On
// failure p.id is 0, and ensureGl() relies on that when it cleans up a partial build.
bool UiBatcher::buildProgram(Program& p, unsigned vertexShader, const char* fragment) {
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
  if (!fs) return false;
  p.id = glCreateProgram();
  glAttachShader(p.id, vertexShader);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    logError("ui: shader program does not link");
    glDeleteProgram(p.id);
    p.id = 0;
    return false;
  }
  p.viewportLoc = glGetUniformLocation(p.id, "uViewport");
  p.atlasLoc = glGetUniformLocation(p.id, "uAtlas");
  return true;
}

// Slot 0's id stands for the whole set, because the slots are filled only after all three programs
// have linked. A failed build is remembered, so later frames do not compile again until release()
// clears the flag.
bool UiBatcher::ensureGl() {
  if (programs_[0].id) return true;
  if (glFailed_) return false;
  // The three programs share one vertex shader: compiled once (it is the
  // first frame's work, and a compile is a millisecond or more on llvmpipe).
  Program fill, box, glyph;
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  bool built = vs && buildProgram(fill, vs, kFillFragment) && buildProgram(box, vs, kBoxFragment) &&
               buildProgram(glyph, vs, kGlyphFragment);
  if (vs) glDeleteShader(vs);  // the linked programs keep it
  if (!built) {
    for (Program* p : {&fill, &box, &glyph})
      if (p->id) glDeleteProgram(p->id);
    glFailed_ = true;
    return false;
  }
  programs_[static_cast<int>(Kind::opaqueFill)] = fill;
  programs_[static_cast<int>(Kind::blendedFill)] = fill;
  programs_[static_cast<int>(Kind::box)] = box;
  programs_[static_cast<int>(Kind::glyph)] = glyph;

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array records the pointers below together with vbo_, so flush() can refill that
  // buffer without setting them again.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, halfW)));
  // Normalised, so a byte of 255 reaches the shader as 1.0.
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  // Glyphs are drawn at their baked size on whole pixels, so nearest keeps them sharp.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The new texture has no contents yet; this value makes uploadAtlas() take it for stale and send
  // every used row.
  atlasGeneration_ = ~0ull;
  return true;
}

// Puts the batcher back to its state before ensureGl(), so a later begin() builds everything anew.
// The GL context must still be current here.
void UiBatcher::release() {
  // The two fills share a program: free each id once.
  for (Kind k : {Kind::opaqueFill, Kind::box, Kind::glyph})
    if (programs_[static_cast<int>(k)].id) glDeleteProgram(programs_[static_cast<int>(k)].id);
  for (Program& p : programs_) p = Program{};
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (atlas_) glDeleteTextures(1, &atlas_);
  vao_ = vbo_ = atlas_ = 0;
  glFailed_ = false;
}

// Resets the collected geometry and keeps the size for end(), which sets the drawing state. False
// means the frame cannot be drawn: the size is empty or the GL objects could not be built.
bool UiBatcher::begin(int widthPx, int heightPx) {
  vertices_.clear();
  runs_.clear();
  blendedArea_ = 0;
  drawCalls_ = 0;
  width_ = widthPx;
  height_ = heightPx;
  return widthPx > 0 && heightPx > 0 && ensureGl();
}

// Sends only the changed rows, at full width: dirty rows 40 to 60 upload 20 rows, read from 40 *
// kSize bytes into the pixels.
void UiBatcher::uploadAtlas() {
  FontAtlas& atlas = FontAtlas::instance();
  glBindTexture(GL_TEXTURE_2D, atlas_);
  int top = atlas.dirtyTop(), bottom = atlas.dirtyBottom();
  if (atlas.generation() != atlasGeneration_) {
    // A new texture or a cleared atlas: every row glyphs use so far. Rows
    // below are sampled by no glyph until one is placed there, which marks them.
    top = 0;
    bottom = std::max(bottom, atlas.usedBottom());
    atlasGeneration_ = atlas.generation();
  }
  if (bottom > top) {
    // Rows are packed one byte per pixel; the default alignment of 4 would skew them for a width
    // not divisible by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, FontAtlas::kSize, bottom - top, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels() + static_cast<size_t>(top) * FontAtlas::kSize);
  }
  // Must follow the reads above, or the changed rows would be forgotten before they were sent.
  atlas.markClean();
}

// Extends the last run while the kind stays the same: box, box, glyph, box makes three runs.
// Callers push 3 or 6 vertices of one kind at a time, so a run holds whole triangles.
void UiBatcher::push(Kind kind, const Vertex& v) {
  if (runs_.empty() || runs_.back().kind != kind)
    runs_.push_back({kind, static_cast<int>(vertices_.size()), 0});
  runs_.back().count++;
  vertices_.push_back(v);
}

void UiBatcher::quad(Kind kind, const Vertex& base, glm::vec2 c, glm::vec2 mn, glm::vec2 mx) {
  if (mx.x <= mn.x || mx.y <= mn.y) return;
  if (kind != Kind::opaqueFill) blendedArea_ += static_cast<double>((mx.x - mn.x) * (mx.y - mn.y));
  auto at = [&](float x, float y) {
    Vertex v = base;
    v.x = x;
    v.y = y;
    v.u = x - c.x;  // the distance field works relative to the box centre
    v.v = y - c.y;
    return v;
  };
  // Corners run clockwise on screen from the top left; the two triangles share the diagonal from a
  // to cc.
  Vertex a = at(mn.x, mn.y), b = at(mx.x, mn.y), cc = at(mx.x, mx.y), d = at(mn.x, mx.y);
  for (const Vertex* v : {&a, &b, &cc, &a, &cc, &d}) push(kind, *v);
}

void UiBatcher::flush() {
  if (vertices_.empty()) return;
  // Comes before the draws, as glyphs collected this frame may lie in rows the texture does not
  // have yet.
  uploadAtlas();
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // Comparing ids rather than kinds spares a program switch between the opaque and the blended
  // fill, which differ only in blending.
  unsigned bound = 0;
  for (const Run& run : runs_) {
    const Program& p = programs_[static_cast<int>(run.kind)];
    if (p.id != bound) {
      glUseProgram(p.id);
      glUniform2f(p.viewportLoc, static_cast<float>(width_), static_cast<float>(height_));
      // The location is -1 for shaders without an atlas. Unit 0 is the one end() makes active
      // before the texture is bound.
      if (p.atlasLoc >= 0) glUniform1i(p.atlasLoc, 0);
      bound = p.id;
    }
    if (run.kind == Kind::opaqueFill)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    ++drawCalls_;
  }
  lastVertices_ += static_cast<int>(vertices_.size());
  vertices_.clear();
  runs_.clear();
}

// Saves the enable flags, sets up flat 2D drawing, flushes once and puts the flags back. Without
// programs it returns before touching any GL state.
void UiBatcher::end() {
  if (!programs_[0].id) return;
  hadDepth_ = glIsEnabled(GL_DEPTH_TEST);
  hadCull_ = glIsEnabled(GL_CULL_FACE);
  hadBlend_ = glIsEnabled(GL_BLEND);
  hadScissor_ = glIsEnabled(GL_SCISSOR_TEST);
  // Drawing order alone decides what is on top, so depth testing is off; with culling off,
  // triangle() can take its corners in either winding.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the colour
  // factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width_, height_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // flush() adds to this count, so it starts from 0 here.
  lastVertices_ = 0;
  lastBlendedArea_ = blendedArea_;
  flush();
  lastDrawCalls_ = drawCalls_;
  glBindVertexArray(0);
  glUseProgram(0);
  if (hadDepth_) glEnable(GL_DEPTH_TEST);
  if (hadCull_) glEnable(GL_CULL_FACE);
  // Blending needs both branches, because flush() leaves it on or off depending on the last run.
  if (hadBlend_)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  if (hadScissor_) glEnable(GL_SCISSOR_TEST);
}

void UiBatcher::roundedRect(glm::vec2 c, glm::vec2 half, float radius, glm::vec4 color, float border,
                            float angle) {
  if (color.a <= 0.0f || half.x <= 0.0f || half.y <= 0.0f) return;
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  Vertex base{};
  base.halfW = half.x;
  base.halfH = half.y;
  base.radius = radius;
  base.border = border;
  base.r = toByte(color.r), base.g = toByte(color.g), base.b = toByte(color.b), base.a = toByte(color.a);
  // One pixel of margin so the antialiased edge is not cut by the quad.
  glm::vec2 e = half + glm::vec2(1.0f);
  if (angle != 0.0f) {
    float cs = std::cos(angle), sn = std::sin(angle);
    auto corner = [&](float lx, float ly) {
      Vertex v = base;
      v.x = c.x + lx * cs - ly * sn;
      v.y = c.y + lx * sn + ly * cs;
      v.u = lx;
      v.v = ly;
      return v;
    };
    Vertex a = corner(-e.x, -e.y), b = corner(e.x, -e.y), cc = corner(e.x, e.y), d = corner(-e.x, e.y);
    for (const Vertex* v : {&a, &b, &cc, &a, &cc, &d}) push(Kind::box, *v);
    return;
  }
  // Farther than `m` inside the edge the distance field is exactly 1 (a fill)
  // or, for a ring, exactly 0 (nothing): only the frame of width m needs it.
  float m = std::max(radius, border > 0.0f ? border : 0.0f) + 1.0f;
  glm::vec2 outerMin = c - e, outerMax = c + e;
  glm::vec2 innerMin = c - half + glm::vec2(m), innerMax = c + half - glm::vec2(m);
  if (innerMax.x <= innerMin.x || innerMax.y <= innerMin.y) {
    quad(Kind::box, base, c, outerMin, outerMax);
    return;
  }
  if (border <= 0.0f || border >= 1.0f) {
    straightEdgedBox(base, c, half, m, color, border);
    return;
  }
  quad(Kind::box, base, c, outerMin, {outerMax.x, innerMin.y});                  // top, corners included
  quad(Kind::box, base, c, {outerMin.x, innerMax.y}, outerMax);                  // bottom
  quad(Kind::box, base, c, {outerMin.x, innerMin.y}, {innerMin.x, innerMax.y});  // left
  quad(Kind::box, base, c, {innerMax.x, innerMin.y}, {outerMax.x, innerMax.y});  // right
  if (border <= 0.0f) quad(color.a >= 1.0f ? Kind::opaqueFill : Kind::blendedFill, base, c, innerMin, innerMax);
}

// Along a straight edge the distance field changes with one coordinate only
// and its antialiased pixel is a linear ramp one pixel wide, so there the box
// is flat quads whose vertex alpha ramps across that pixel: the cheap flat
// shader gives the same pixels. Only the corners, where the edge curves, go
// through the distance field (a fraction of the pixels: the field costs a
// software rasteriser several times the flat fill).
void UiBatcher::straightEdgedBox(const Vertex& base, glm::vec2 c, glm::vec2 half, float m, glm::vec4 color,
                                 float border) {
  glm::vec2 lo = c - half, hi = c + half;  // the box's edges
  glm::vec2 inLo = lo + glm::vec2(m), inHi = hi - glm::vec2(m);
  // Corners: squares of the frame, a pixel of margin outside.
  quad(Kind::box, base, c, lo - glm::vec2(1.0f), inLo);
  quad(Kind::box, base, c, {inHi.x, lo.y - 1.0f}, {hi.x + 1.0f, inLo.y});
  quad(Kind::box, base, c, {lo.x - 1.0f, inHi.y}, {inLo.x, hi.y + 1.0f});
  quad(Kind::box, base, c, inHi, hi + glm::vec2(1.0f));
  Kind solid = color.a >= 1.0f ? Kind::opaqueFill : Kind::blendedFill;
  // One side's band, `depth` px measured inwards from its edge: 0 at the
  // edge's outer half pixel, `at(depth)` the band's span along the edge.
  auto band = [&](auto at) {
    gradient(base, at(-0.5f), at(0.5f), 0.0f, 1.0f);  // the outer antialiased pixel
    if (border <= 0.0f) {
      quad(solid, base, c, glm::min(at(0.5f).first, at(m).first), glm::max(at(0.5f).second, at(m).second));
      return;
    }
    if (border > 1.0f)
      quad(solid, base, c, glm::min(at(0.5f).first, at(border - 0.5f).first),
           glm::max(at(0.5f).second, at(border - 0.5f).second));
    gradient(base, at(border - 0.5f), at(border + 0.5f), 1.0f, 0.0f);  // the inner one
  };
  // Each `at(depth)` gives the band's line at that depth as a box of no
  // thickness across the edge: {min corner, max corner}.
  using Line = std::pair<glm::vec2, glm::vec2>;
  band([&](float d) { return Line{{inLo.x, lo.y + d}, {inHi.x, lo.y + d}}; });  // top
  band([&](float d) { return Line{{inLo.x, hi.y - d}, {inHi.x, hi.y - d}}; });  // bottom
  band([&](float d) { return Line{{lo.x + d, inLo.y}, {lo.x + d, inHi.y}}; });  // left
  band([&](float d) { return Line{{hi.x - d, inLo.y}, {hi.x - d, inHi.y}}; });  // right
  if (border <= 0.0f) quad(solid, base, c, inLo, inHi);
}

// A flat quad between two parallel lines of no thickness, its alpha going
// from `fromAlpha` at the first to `toAlpha` at the second (times the colour's).
void UiBatcher::gradient(const Vertex& base, std::pair<glm::vec2, glm::vec2> from,
                         std::pair<glm::vec2, glm::vec2> to, float fromAlpha, float toAlpha) {
  glm::vec2 mn = glm::min(glm::min(from.first, from.second), glm::min(to.first, to.second));
  glm::vec2 mx = glm::max(glm::max(from.first, from.second), glm::max(to.first, to.second));
  if (mx.x <= mn.x || mx.y <= mn.y) return;
  blendedArea_ += static_cast<double>((mx.x - mn.x) * (mx.y - mn.y));
  auto at = [&](glm::vec2 p, float alpha) {
    Vertex v = base;
    v.x = p.x;
    v.y = p.y;
    v.a = static_cast<uint8_t>(std::lround(static_cast<float>(base.a) * alpha));
    return v;
  };
  Vertex a = at(from.first, fromAlpha), b = at(from.second, fromAlpha);
  Vertex cc = at(to.second, toAlpha), d = at(to.first, toAlpha);
  for (const Vertex* v : {&a, &b, &cc, &a, &cc, &d}) push(Kind::blendedFill, *v);
}

void UiBatcher::circle(glm::vec2 center, float radius, glm::vec4 color, float border) {
  roundedRect(center, glm::vec2(radius), radius, color, border);
}

// A stroke is a capsule turned to the direction of b - a, lengthened by h at each end for the
// caps. From (0, 0) to (10, 0) at width 4, h is 2, the centre (5, 0) and the half size 7 x 2.
// Equal points give a dot of radius h.
void UiBatcher::line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
  glm::vec2 d = b - a;
  float len = glm::length(d);
  float h = width * 0.5f;
  roundedRect((a + b) * 0.5f, {len * 0.5f + h, h}, h, color, 0.0f, std::atan2(d.y, d.x));
}

// Sets only position and colour, the inputs the fill shader uses, and gives the edges no
// smoothing.
void UiBatcher::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
  if (color.a <= 0.0f) return;
  for (glm::vec2 p : {a, b, c}) {
    Vertex v{};
    v.x = p.x;
    v.y = p.y;
    v.r = toByte(color.r), v.g = toByte(color.g), v.b = toByte(color.b), v.a = toByte(color.a);
    push(color.a >= 1.0f ? Kind::opaqueFill : Kind::blendedFill, v);
  }
}

// Here u and v hold atlas coordinates instead of offsets from a centre; the glyph kind selects the
// shader that reads them that way.
void UiBatcher::glyph(glm::vec2 mn, glm::vec2 mx, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
  if (color.a <= 0.0f) return;
  blendedArea_ += static_cast<double>((mx.x - mn.x) * (mx.y - mn.y));
  auto vert = [&](float x, float y, float u, float v) {
    Vertex out{};
    out.x = x, out.y = y, out.u = u, out.v = v;
    out.r = toByte(color.r), out.g = toByte(color.g), out.b = toByte(color.b), out.a = toByte(color.a);
    return out;
  };
  Vertex a = vert(mn.x, mn.y, uvMin.x, uvMin.y), b = vert(mx.x, mn.y, uvMax.x, uvMin.y);
  Vertex c = vert(mx.x, mx.y, uvMax.x, uvMax.y), d = vert(mn.x, mx.y, uvMin.x, uvMax.y);
  for (const Vertex* v : {&a, &b, &c, &a, &c, &d}) push(Kind::glyph, *v);
}

}  // namespace bl
