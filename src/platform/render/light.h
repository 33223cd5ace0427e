#pragma once
/// Light: the directional sun. The object's forward is the direction the light
/// travels (a sun pitched down 50 degrees shines down and forward). The first
/// live light lights the scene; the rest are ignored (one sun is the house style).
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace bl {

class Light : public Component {
 public:
  Light() = default;
  ~Light() override;

  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  bool shadows = true;  ///< casters (MeshRenderer::castShadow) throw shadows from this light

  /// Unit direction the light travels, world space.
  glm::vec3 direction() const;
  /// The sun in use, or null.
  static Light* sun();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
