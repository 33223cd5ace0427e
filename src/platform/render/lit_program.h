#pragma once
/// LitProgram: the lit scene shader in one of four builds: with or without the
/// shadow-map lookup, single or instanced. Most of the screen lies outside the
/// few metres around the cars where shadows can fall, and on a software
/// rasteriser the lookup is a good part of a pixel's cost, so such surfaces
/// use the build without it. An instanced build draws up to
/// shaders::kMaxInstances objects of one mesh and material in one call.
/// LitProgramSet holds the four builds and which of them is bound.
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>

namespace bl {

class Material;

/// What every lit draw of one camera shares.
struct LitFrame {
  glm::mat4 viewProj{1.0f};
  glm::mat4 shadowMatrix{1.0f};
  glm::vec3 sunDir{0, -1, 0};     ///< unit, the way the light travels
  glm::vec3 sunColor{0.0f};       ///< colour × intensity
  glm::vec3 camPos{0.0f};         ///< metres, world
  glm::vec3 camForward{0, 0, 1};  ///< unit
};

struct LitProgram {
  GLuint id = 0;
  bool receivesShadows = false;
  bool instanced = false;

  /// Compiles and links; false with `error` set.
  bool build(bool withShadows, bool asInstanced, std::string& error);
  void destroy();
  /// Binds the program and sets the camera's uniforms (shadow map on unit 0).
  void beginCamera(const LitFrame& frame) const;
  /// Material uniforms; `base` replaces the material's base colour (batches bake it).
  void setMaterial(const Material& m, glm::vec4 base) const;
  /// Object-to-world matrix (normals follow its inverse transpose); single builds.
  void setModel(const glm::mat4& world) const;
  /// The matrices of `count` (1..kMaxInstances) instances; instanced builds.
  void setModels(const glm::mat4* worlds, int count) const;

 private:
  GLint model_ = -1, normalMat_ = -1, viewProj_ = -1, shadowMat_ = -1, baseColor_ = -1, sunDir_ = -1,
        sunColor_ = -1, ambSky_ = -1, ambGround_ = -1, camPos_ = -1, camForward_ = -1, fog_ = -1, unlit_ = -1,
        shadowMap_ = -1, emissive_ = -1, fogColor_ = -1;
};

/// The four builds of the lit shader, and the one bound in this camera.
class LitProgramSet {
 public:
  /// Compiles all four; false with `error` set at the first that fails.
  bool build(std::string& error);
  void destroy();
  /// Sets the camera's uniforms in every build and leaves the plain one bound.
  void beginCamera(const LitFrame& frame);
  /// Binds the build with or without the shadow lookup, single or instanced.
  const LitProgram& bind(bool shadowed, bool instanced);
  /// Binds the plain build again after another program was used (the sky's).
  void rebindPlain();

 private:
  LitProgram plain_, shadowed_, plainInstanced_, shadowedInstanced_;
  const LitProgram* current_ = nullptr;
};

}  // namespace bl
