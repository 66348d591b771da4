#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

// The few D-Bus messages a status query sends and reads, in D-Bus's own wire
// format: enough for one method call and its answer, without a D-Bus
// library to load.
namespace velmo::bus {

enum class MessageType : std::uint8_t { MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4 };

// Flag of a call: never start a service for it.
inline constexpr std::uint8_t kNoAutoStart = 0x2;

// An answer larger than this is refused: a status line is short.
inline constexpr std::size_t kMaxMessage = 64 * 1024;

struct MethodCall {
  std::uint32_t serial = 1;
  std::uint8_t flags = 0;
  std::string_view destination, path, interface, member;
  std::optional<bool> argument;  // the body: one boolean, or none
};

std::string encode(const MethodCall& call);

struct Message {
  MessageType type = MessageType::Signal;
  std::uint32_t replySerial = 0;  // 0 when not a reply
  std::string errorName;
  std::string signature;
  std::string firstString;  // the body's first value when it is a string
};

// How many bytes the message at the start of `bytes` takes: 0 while its
// fixed header has not all arrived, an error for a malformed or oversized one.
std::expected<std::size_t, std::string> messageLength(std::string_view bytes);

// One whole message, as messageLength measured it.
std::expected<Message, std::string> decode(std::string_view message);

}  // namespace velmo::bus
