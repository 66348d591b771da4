/*
 * Turns JSON values into C++ parameter types, with one decode() overload for each type, and checks
 * the number of arguments. The integer overloads share decodeInteger(). The Session overload calls
 * decode() again for each member it finds, so the rules on null and wrong kinds hold inside a
 * session too.
 */
#include "bridge/arguments.hpp"

#include "app/formats/session_json.hpp"

#include <limits>

namespace velmo::arguments {
namespace {

using nlohmann::json;

// type_name() says "number" for integers and fractions alike, so a fraction is shown by its value:
// "expected an integer, got the number 1.5".
std::string kindOf(const json& value) {
  if (value.is_number_float()) return "the number " + value.dump();
  const std::string type = value.type_name();
  return (type == "object" || type == "array" ? "an " : "a ") + type;
}

template <class T>
std::expected<void, std::string> decodeInteger(const json& value, T& out) {
  if (value.is_null()) {
    out = 0;
    return {};
  }
  const auto outOfRange = [&] { return std::unexpected(value.dump() + " is out of range for this integer"); };
  // Has to come before the signed case, because is_number_integer() is true for unsigned values as
  // well. Read as signed, 9223372036854775808 would turn negative; here it is compared unsigned
  // and refused.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return outOfRange();
    out = static_cast<T>(n);
    return {};
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    // Compared at 64 bits before the cast narrows it: for an int, -2147483649 is refused rather
    // than wrapped.
    if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return outOfRange();
    out = static_cast<T>(n);
    return {};
  }
  // A float ends here even when it is whole, so 1.0 is refused.
  return std::unexpected("expected an integer, got " + kindOf(value));
}

}  // namespace

std::expected<void, std::string> decode(const json& value, int& out) { return decodeInteger(value, out); }

std::expected<void, std::string> decode(const json& value, std::int64_t& out) { return decodeInteger(value, out); }

std::expected<void, std::string> decode(const json& value, bool& out) {
  if (value.is_null()) {
    out = false;
  } else if (value.is_boolean()) {
    out = value.get<bool>();
  } else {
    return std::unexpected("expected a boolean, got " + kindOf(value));
  }
  return {};
}

std::expected<void, std::string> decode(const json& value, std::string& out) {
  if (value.is_null()) {
    out.clear();
  } else if (value.is_string()) {
    out = value.get<std::string>();
  } else {
    return std::unexpected("expected a string, got " + kindOf(value));
  }
  return {};
}

std::expected<void, std::string> decode(const json& value, std::vector<std::string>& out) {
  out.clear();
  if (value.is_null()) return {};
  if (!value.is_array()) return std::unexpected("expected an array, got " + kindOf(value));
  for (const json& item : value) {
    // out holds the items decoded so far, which gives a position counted from 1: ["a", 5] fails
    // with "item 2".
    if (!item.is_string()) return std::unexpected("item " + std::to_string(out.size() + 1) + ": expected a string, got " + kindOf(item));
    out.push_back(item.get<std::string>());
  }
  return {};
}

std::expected<void, std::string> decode(const json& value, Session& out) {
  // Reset first, so a member missing from the JSON can't keep a value from an earlier use of out.
  out = Session{};
  if (value.is_null()) return {};
  if (!value.is_object()) return std::unexpected("expected an object, got " + kindOf(value));

  std::expected<void, std::string> decoded;
  // The first member that does not decode is the error.
  const auto member = [&](const char* key, auto& field) {
    const auto found = value.find(key);
    // After the first error the remaining members are still visited, but return here and leave
    // that error in place.
    if (!decoded || found == value.end()) return;
    if (auto one = decode(*found, field); !one) decoded = std::unexpected(std::string(key) + ": " + one.error());
  };
  // sessionFields pairs each key with a member pointer, and the fold visits them in its order. A
  // field of a new type needs a decode() overload.
  std::apply([&](const auto&... field) { (member(field.first, out.*field.second), ...); }, sessionFields);
  return decoded;
}

// The caller must make sure that list is an array: size() is 0 for null and 1 for a plain number,
// which could pass as a count.
std::expected<void, std::string> expectCount(const json& list, std::size_t count) {
  if (list.size() == count) return {};
  return std::unexpected("expected " + std::to_string(count) + (count == 1 ? " argument" : " arguments") + ", got " +
                         std::to_string(list.size()));
}

}  // namespace velmo::arguments
