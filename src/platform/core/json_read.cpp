/*
 * Looks up members of a parsed document by key and hands them out only when their type fits. The
 * typed readers all go through jsonMember, so a missing key, a wrong type and a non-object
 * document end in the same empty answer.
 */
#include "platform/core/json_read.h"

#include <cmath>
#include <limits>

namespace bl {

// The pointer leads into `doc` itself, so it holds only while `doc` lives and that member stays in
// place.
const nlohmann::json* jsonMember(const nlohmann::json& doc, std::string_view key) {
  if (!doc.is_object()) return nullptr;
  auto it = doc.find(key);
  return it == doc.end() ? nullptr : &*it;
}

std::optional<nlohmann::json> parseJson(std::string_view text) {
  // allow_exceptions = false: a syntax error gives a "discarded" value instead.
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

std::optional<nlohmann::json> parseJsonObject(std::string_view text) {
  auto doc = parseJson(text);
  if (!doc || !doc->is_object()) return std::nullopt;
  return doc;
}

std::optional<bool> jsonBool(const nlohmann::json& doc, std::string_view key) {
  const auto* m = jsonMember(doc, key);
  if (!m || !m->is_boolean()) return std::nullopt;
  return m->get<bool>();
}

std::optional<std::string> jsonString(const nlohmann::json& doc, std::string_view key) {
  const auto* m = jsonMember(doc, key);
  if (!m || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

std::optional<double> jsonNumber(const nlohmann::json& doc, std::string_view key) {
  const auto* m = jsonMember(doc, key);
  if (!m || !m->is_number()) return std::nullopt;
  return m->get<double>();
}

// 3.0 reads as 3, while 2.5 fails the floor test. 3e9 is whole but fails the range test, which
// must precede the cast: converting a double that int cannot hold is undefined.
std::optional<int> jsonInt(const nlohmann::json& doc, std::string_view key) {
  auto n = jsonNumber(doc, key);
  if (!n || std::floor(*n) != *n) return std::nullopt;
  if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*n);
}

const nlohmann::json* jsonArray(const nlohmann::json& doc, std::string_view key) {
  const auto* m = jsonMember(doc, key);
  return m && m->is_array() ? m : nullptr;
}

const nlohmann::json* jsonObject(const nlohmann::json& doc, std::string_view key) {
  const auto* m = jsonMember(doc, key);
  return m && m->is_object() ? m : nullptr;
}

}  // namespace bl
