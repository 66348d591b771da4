#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "sync/operation.hpp"

// One line of a computer's log. Every line is its CRC-32 in eight hex
// digits, a tab and the fields it covers, separated by tabs; texts escape
// backslash, tab, CR and LF. The first line names the log, every other
// line is one operation:
//   velmo-log  1  <device id>  <generation>  <computer's name>
//   P  <seq>  <uid>  <clock>  <started>  <ended>  <duration>  <planned>  <completed 0|1>  <label>
//   D  <seq>  <uid>  <clock>
// The generation changes whenever the log is rewritten, so a reader knows
// to start over; seq counts the lines a computer wrote, across rewrites.
namespace velmo::sync {

// Longer lines are refused whole: no real operation comes near it.
constexpr std::size_t maxLineBytes = 64 * 1024;

struct LogHeader {
  std::string device;
  std::string generation;
  std::string name;

  bool operator==(const LogHeader&) const = default;
};

struct LogEntry {
  std::int64_t seq = 0;
  std::uint32_t checksum = 0;  // of the line, to tell two lines of one seq apart
  Operation op;
};

// 32 lowercase hex digits: device ids, generations and session uids.
bool isIdentity(std::string_view text);

// Each with its line feed.
std::string encodeHeader(const LogHeader& header);
std::string encodeEntry(std::int64_t seq, const Operation& op);

// A line without its line feed. The operation's device is the log's.
std::expected<LogHeader, std::string> decodeHeader(std::string_view line);
std::expected<LogEntry, std::string> decodeEntry(std::string_view line, const std::string& device);

}  // namespace velmo::sync
