/*
 * Stores a material's named float and colour properties and gives each constructed material its
 * own id. Setters insert or overwrite, while getters return the caller's fallback for an unknown
 * key and add nothing.
 */
#include "platform/render/material.h"

#include <atomic>

namespace bl {

namespace {
// Atomic, so materials constructed on different threads still get distinct ids.
std::atomic<uint64_t> g_nextMaterialId{1};
}

Material::Material(glm::vec4 color, std::string materialName)
    : name(std::move(materialName)), baseColor(color), id_(g_nextMaterialId++) {}

void Material::setFloat(std::string_view key, float value) {
  // The map's transparent comparator searches by string_view directly; a std::string is built only
  // when a new key is inserted.
  auto it = floats_.find(key);
  if (it == floats_.end())
    floats_.emplace(std::string(key), value);
  else
    it->second = value;
}

float Material::getFloat(std::string_view key, float fallback) const {
  auto it = floats_.find(key);
  return it == floats_.end() ? fallback : it->second;
}

bool Material::hasFloat(std::string_view key) const { return floats_.find(key) != floats_.end(); }

void Material::setColor(std::string_view key, glm::vec4 value) {
  auto it = colors_.find(key);
  if (it == colors_.end())
    colors_.emplace(std::string(key), value);
  else
    it->second = value;
}

glm::vec4 Material::getColor(std::string_view key, glm::vec4 fallback) const {
  auto it = colors_.find(key);
  return it == colors_.end() ? fallback : it->second;
}

std::shared_ptr<Material> makeMaterial(glm::vec4 baseColor, std::string name) {
  return std::make_shared<Material>(baseColor, std::move(name));
}

}  // namespace bl
