#include "platform/render/scene_target.h"

#include "platform/core/log.h"
#include "platform/render/gl_program.h"

namespace bl {

namespace {
// One triangle over the whole window; its uv runs 0..1 over the visible part.
// On llvmpipe (1280x720, two rasteriser threads) the filtered copy costs
// about 2.2 ms of rasteriser time, 1.2 ms unfiltered, whatever the texture
// format (RGBA, BGRA, RGB), the shape (one triangle or a quad) or the
// precision; glBlitFramebuffer costs the same. Blending, depth and culling
// are off. Unfiltered shows the scale as uneven steps on every edge, so the
// copy is filtered unless the scale is exactly one half.
const char* kCopyVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kCopyFragment = R"(
precision mediump float;
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";
}  // namespace

SceneTarget::~SceneTarget() { destroy(); }

void SceneTarget::destroy() {
  releaseBuffers();
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  program_ = vao_ = 0;
}

void SceneTarget::releaseBuffers() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool SceneTarget::bind(int w, int h) {
  if (failed_ || w <= 0 || h <= 0) return false;
  if (fbo_ && w == width_ && h == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }
  // A new size (the quality stepped) remakes the buffers only: the copy
  // program is built once, so a step costs no compile in the middle of a race.
  releaseBuffers();
  if (!program_) {
    std::string error;
    program_ = gl::buildProgram(kCopyVertex, kCopyFragment, error);
    if (!program_) {
      logWarning("render: no scaled copy (", error, "); drawing the scene at full size");
      failed_ = true;
      return false;
    }
    sceneUniform_ = glGetUniformLocation(program_, "uScene");
    glGenVertexArrays(1, &vao_);
  }
  glGenFramebuffers(1, &fbo_);
  glGenTextures(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  filter_ = GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    logWarning("render: no offscreen target of ", w, "x", h, "; drawing the scene at full size");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    destroy();
    failed_ = true;
    return false;
  }
  width_ = w;
  height_ = h;
  return true;
}

void SceneTarget::presentTo(int windowW, int windowH) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowW, windowH);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  // At exactly half the size every texel becomes a 2x2 block without uneven
  // steps, and the unfiltered copy costs half the filtered one.
  GLint filter = windowW == 2 * width_ && windowH == 2 * height_ ? GL_NEAREST : GL_LINEAR;
  if (filter != filter_) {
    filter_ = filter;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  glUniform1i(sceneUniform_, 0);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace bl
