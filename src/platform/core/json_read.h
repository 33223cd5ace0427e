#pragma once
/// Reading JSON that came from outside (a server, a file): never throws, never
/// trusts a member's type.
///
///   auto doc = parseJsonObject(body);          // nullopt: empty, not JSON, not an object
///   if (!doc) return;
///   bool show = jsonBool(*doc, "show_ads").value_or(false);
///
/// nlohmann-json is parsed with exceptions off and its accessors are never called
/// on a value of the wrong type; a missing member or one of another type reads
/// as nullopt (or the fallback).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace bl {

/// The whole text parsed; nullopt when it is not valid JSON (trailing text included).
std::optional<nlohmann::json> parseJson(std::string_view text);
/// Same, but only a JSON object is accepted.
std::optional<nlohmann::json> parseJsonObject(std::string_view text);

/// Member `key` of an object when it has that type; nullopt for a missing member,
/// another type, or a `doc` that is not an object. Numbers: integers and floats
/// both read as double; jsonInt takes integral values that fit an int only.
std::optional<bool> jsonBool(const nlohmann::json& doc, std::string_view key);
std::optional<std::string> jsonString(const nlohmann::json& doc, std::string_view key);
std::optional<double> jsonNumber(const nlohmann::json& doc, std::string_view key);
std::optional<int> jsonInt(const nlohmann::json& doc, std::string_view key);
/// Member `key` whatever its type; nullptr when missing or `doc` is not an object.
const nlohmann::json* jsonMember(const nlohmann::json& doc, std::string_view key);
/// The member when it is an array / an object, else nullptr.
const nlohmann::json* jsonArray(const nlohmann::json& doc, std::string_view key);
const nlohmann::json* jsonObject(const nlohmann::json& doc, std::string_view key);

/// With a fallback.
inline std::string jsonString(const nlohmann::json& doc, std::string_view key, std::string fallback) {
  return jsonString(doc, key).value_or(std::move(fallback));
}

}  // namespace bl
