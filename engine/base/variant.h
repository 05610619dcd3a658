// The value type of a node's named properties: bool, int, real, text, vector or list of texts.
#pragma once
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <variant>
#include <vector>

using Vector3 = glm::vec3;
using StringList = std::vector<std::string>;

using Variant = std::variant<std::monostate, bool, int, double, std::string, Vector3, StringList>;

// Lenient readers: a missing or differently typed value gives the fallback.
bool variant_bool(const Variant& v, bool fallback = false);
int variant_int(const Variant& v, int fallback = 0);  // also accepts a real (truncated) or a bool
double variant_real(const Variant& v, double fallback = 0);  // also accepts an int
std::string variant_string(const Variant& v, const std::string& fallback = "");
Vector3 variant_vector3(const Variant& v, Vector3 fallback = Vector3(0));
StringList variant_string_list(const Variant& v);

using PropertyMap = std::map<std::string, Variant>;
