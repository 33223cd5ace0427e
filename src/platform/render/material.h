#pragma once
/// Material: how a mesh is shaded. Shared between renderers via std::shared_ptr,
/// so changing one material changes every object that uses it (the sky's
/// "_Rotation" is set this way).
///
/// The final colour is vertexColour * baseColor, lit by the sun and the
/// hemisphere ambient (unless unlit), plus emissive, then fogged.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace bl {

/// Which shader program draws the material.
enum class ShaderKind {
  Lit,  ///< flat low-poly lighting (the default)
  Sky,  ///< sky dome gradient and clouds (see sky_dome.h)
};

class Material {
 public:
  explicit Material(glm::vec4 baseColor = glm::vec4(1.0f), std::string name = "Material");

  std::string name;
  glm::vec4 baseColor{1.0f};  ///< multiplies vertex colours; alpha used when transparent
  glm::vec3 emissive{0.0f};   ///< added after lighting (lights, nitro flames)
  bool unlit = false;         ///< skip lighting (baseColor * vertex colour + emissive)
  bool transparent = false;   ///< alpha-blended, drawn after opaque, no depth writes
  bool fog = true;            ///< affected by RenderSettings fog
  ShaderKind shader = ShaderKind::Lit;

  /// Named float properties ("_Rotation" in degrees for the sky, ...).
  void setFloat(std::string_view name, float value);
  /// The property's value, or `fallback` when never set.
  float getFloat(std::string_view name, float fallback = 0.0f) const;
  bool hasFloat(std::string_view name) const;
  /// Named colour properties ("_TopColor" of the sky, ...).
  void setColor(std::string_view name, glm::vec4 value);
  glm::vec4 getColor(std::string_view name, glm::vec4 fallback = glm::vec4(1.0f)) const;

  /// Unique id (batching groups static renderers by material identity).
  uint64_t id() const { return id_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, glm::vec4, std::less<>> colors_;
  uint64_t id_;
};

/// Short form: a lit material of one colour.
std::shared_ptr<Material> makeMaterial(glm::vec4 baseColor, std::string name = "Material");

}  // namespace bl
