#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/records.hpp"

// Strict decoding of a call's JSON argument list into parameter types.
// A JSON null decodes to the type's zero value; anything else of the wrong
// kind (a string for a number, a fraction, an integer out of range, a bool
// for a number) is refused with a reason.
namespace velmo::arguments {

std::expected<void, std::string> decode(const nlohmann::json& value, int& out);
std::expected<void, std::string> decode(const nlohmann::json& value, std::int64_t& out);
std::expected<void, std::string> decode(const nlohmann::json& value, bool& out);
std::expected<void, std::string> decode(const nlohmann::json& value, std::string& out);
std::expected<void, std::string> decode(const nlohmann::json& value, std::vector<std::string>& out);
// Members are matched by key; missing ones keep their zero value and
// unknown ones are ignored.
std::expected<void, std::string> decode(const nlohmann::json& value, Session& out);

std::expected<void, std::string> expectCount(const nlohmann::json& list, std::size_t count);

template <class... Params>
std::expected<std::tuple<Params...>, std::string> decodeList(const nlohmann::json& list) {
  if (auto counted = expectCount(list, sizeof...(Params)); !counted) return std::unexpected(counted.error());
  std::tuple<Params...> values;
  std::string error;
  const auto decodeAt = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
    auto decoded = decode(list[I], std::get<I>(values));
    if (!decoded) error = "argument " + std::to_string(I + 1) + ": " + decoded.error();
    return static_cast<bool>(decoded);
  };
  // Stops at the first argument that does not decode.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    [[maybe_unused]] const bool all = (true && ... && decodeAt(std::integral_constant<std::size_t, I>{}));
  }(std::index_sequence_for<Params...>{});
  if (!error.empty()) return std::unexpected(error);
  return values;
}

}  // namespace velmo::arguments
