/*
 * Enrols enabled lights in RenderRegistry, whose front entry serves as the sun; disabling or
 * destroying a light removes it, so sun() does not return a dead one.
 */
#include "platform/render/light.h"

#include "platform/core/object.h"
#include "platform/render/render_registry.h"

namespace bl {

Light::~Light() { RenderRegistry::remove(RenderRegistry::lights, this); }

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::sun() { return RenderRegistry::lights.empty() ? nullptr : RenderRegistry::lights.front(); }

void Light::onEnable() { RenderRegistry::add(RenderRegistry::lights, this); }
void Light::onDisable() { RenderRegistry::remove(RenderRegistry::lights, this); }

}  // namespace bl
