/*
 * Builds the lit shader in four variants, with or without shadows and single or instanced, and
 * feeds their uniforms. For each camera, LitProgramSet::beginCamera() loads the shared values into
 * all four, since uniforms belong to a program; bind() then picks a variant, and setMaterial() and
 * setModel() or setModels() fill in the object. Those setters write to whichever program GL has
 * bound, so bind() must come first. The set remembers the bound variant in current_ to skip
 * needless switches.
 */
#include "platform/render/lit_program.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_shaders.h"

namespace bl {

// The defines go before both sources, so the vertex and fragment stages agree on the variant. An
// existing program is not deleted here; call destroy() before building again.
bool LitProgram::build(bool withShadows, bool asInstanced, std::string& error) {
  std::string prefix = withShadows ? "#define RECEIVE_SHADOWS 1\n" : "";
  if (asInstanced) prefix += "#define INSTANCED 1\n" + shaders::instancesDefine();
  id = gl::buildProgram((prefix + shaders::kLitVertex).c_str(), (prefix + shaders::kLitFragment).c_str(),
                        error);
  if (!id) return false;
  receivesShadows = withShadows;
  instanced = asInstanced;
  // A uniform the variant lacks gives -1, which glUniform calls ignore, so the setters need no
  // checks per variant.
  auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
  // The name of an array gives the location of its first element, which lets setModels() fill it
  // in one call.
  model_ = u(instanced ? "uModels" : "uModel");
  normalMat_ = u(instanced ? "uNormalMats" : "uNormalMat");
  viewProj_ = u("uViewProj");
  shadowMat_ = u("uShadowMat");
  baseColor_ = u("uBaseColor");
  sunDir_ = u("uSunDir");
  sunColor_ = u("uSunColor");
  ambSky_ = u("uAmbSky");
  ambGround_ = u("uAmbGround");
  camPos_ = u("uCamPos");
  camForward_ = u("uCamForward");
  fog_ = u("uFog");
  unlit_ = u("uUnlit");
  shadowMap_ = u("uShadowMap");
  emissive_ = u("uEmissive");
  fogColor_ = u("uFogColor");
  return true;
}

void LitProgram::destroy() {
  if (id) glDeleteProgram(id);
  id = 0;
}

void LitProgram::beginCamera(const LitFrame& f) const {
  glUseProgram(id);
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(f.viewProj));
  glUniformMatrix4fv(shadowMat_, 1, GL_FALSE, glm::value_ptr(f.shadowMatrix));
  glUniform3fv(sunDir_, 1, glm::value_ptr(f.sunDir));
  glUniform3fv(sunColor_, 1, glm::value_ptr(f.sunColor));
  glUniform3fv(ambSky_, 1, glm::value_ptr(RenderSettings::ambientSky));
  glUniform3fv(ambGround_, 1, glm::value_ptr(RenderSettings::ambientGround));
  glUniform3fv(camPos_, 1, glm::value_ptr(f.camPos));
  glUniform3fv(camForward_, 1, glm::value_ptr(f.camForward));
  glUniform3fv(fogColor_, 1, glm::value_ptr(RenderSettings::fogColor));
  // The shadow sampler reads texture unit 0, so the shadow map has to be bound there.
  glUniform1i(shadowMap_, 0);
}

void LitProgram::setMaterial(const Material& m, glm::vec4 base) const {
  glUniform4fv(baseColor_, 1, glm::value_ptr(base));
  glUniform3fv(emissive_, 1, glm::value_ptr(m.emissive));
  glUniform1f(unlit_, m.unlit ? 1.0f : 0.0f);
  // The lower limit avoids dividing by zero when fog starts and ends at the same depth.
  float span = std::max(RenderSettings::fogEnd - RenderSettings::fogStart, 0.001f);
  // Fog off: an offset far below zero clamps to no fog at every depth.
  bool fogOn = RenderSettings::fog && m.fog;
  // Depth * x + y runs from 0 at fogStart to 1 at fogEnd: for 50 and 250 the pair is 0.005 and
  // -0.25, giving 0.5 at depth 150.
  glm::vec2 fog = fogOn ? glm::vec2(1.0f / span, -RenderSettings::fogStart / span) : glm::vec2(0.0f, -1.0f);
  glUniform2fv(fog_, 1, glm::value_ptr(fog));
}

void LitProgram::setModel(const glm::mat4& world) const {
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 scales
  // a normal's x by 0.5.
  glm::mat3 nm = glm::inverseTranspose(glm::mat3(world));
  glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(world));
  glUniformMatrix3fv(normalMat_, 1, GL_FALSE, glm::value_ptr(nm));
}

void LitProgram::setModels(const glm::mat4* worlds, int count) const {
  // Worlds beyond the limit are dropped silently, so callers must split larger groups themselves.
  count = std::min(count, shaders::kMaxInstances);
  if (count <= 0) return;
  glm::mat3 nms[shaders::kMaxInstances];
  for (int i = 0; i < count; ++i) nms[i] = glm::inverseTranspose(glm::mat3(worlds[i]));
  glUniformMatrix4fv(model_, count, GL_FALSE, glm::value_ptr(worlds[0]));
  glUniformMatrix3fv(normalMat_, count, GL_FALSE, glm::value_ptr(nms[0]));
}

bool LitProgramSet::build(std::string& error) {
  // Stops at the first failure with its error; variants linked before it remain until destroy().
  return plain_.build(false, false, error) && shadowed_.build(true, false, error) &&
         plainInstanced_.build(false, true, error) && shadowedInstanced_.build(true, true, error);
}

void LitProgramSet::destroy() {
  plain_.destroy();
  shadowed_.destroy();
  plainInstanced_.destroy();
  shadowedInstanced_.destroy();
}

void LitProgramSet::beginCamera(const LitFrame& frame) {
  shadowed_.beginCamera(frame);
  shadowedInstanced_.beginCamera(frame);
  plainInstanced_.beginCamera(frame);
  // The plain variant comes last because each call binds its program, which makes current_ true
  // below.
  plain_.beginCamera(frame);
  current_ = &plain_;
}

const LitProgram& LitProgramSet::bind(bool shadowed, bool instanced) {
  const LitProgram& p = instanced ? (shadowed ? shadowedInstanced_ : plainInstanced_) : (shadowed ? shadowed_ : plain_);
  if (current_ != &p) {
    glUseProgram(p.id);
    current_ = &p;
  }
  return p;
}

// Binds without checking current_, which cannot notice a glUseProgram made outside this set.
void LitProgramSet::rebindPlain() {
  glUseProgram(plain_.id);
  current_ = &plain_;
}

}  // namespace bl
