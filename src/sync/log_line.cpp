/*
 * Turns log headers and operations into checksummed lines of text and back. The encoders join
 * their fields with tabs, escape the free text and hand the body to line(), which puts the
 * checksum in front. The decoders go through checkedFields(), which verifies that checksum before
 * it splits the body, and then check the number of fields and their values. Escaping keeps raw
 * tabs and line feeds out of the texts, so a line can be split without knowing what it holds.
 */
#include "sync/log_line.hpp"

#include <array>
#include <charconv>
#include <optional>

#include "app/formats/utf8.hpp"
#include "sync/crc32.hpp"
#include "sync/hybrid_clock.hpp"

namespace velmo::sync {
namespace {

constexpr std::string_view magic = "velmo-log";
constexpr std::string_view formatVersion = "1";

void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      // The backslash itself is escaped too: otherwise a label holding a backslash and a "t" would
      // read back as a tab.
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

std::optional<std::string> unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps onto the character after the backslash; a text that ends in a lone backslash has none
    // and is refused.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  // Bytes that are not UTF-8 are replaced as the page's answers replace
  // them: every computer then stores the same label.
  if (!codePointCount(out)) return withInvalidUtf8Replaced(out);
  return out;
}

std::optional<std::int64_t> integer(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the end is compared as well:
  // "12x" would otherwise pass as 12. A number beyond 64 bits sets the error.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string line(std::string_view body) {
  std::array<char, 9> hex{};
  const std::uint32_t sum = crc32(body);
  static constexpr std::string_view digits = "0123456789abcdef";
  // Highest digit first, leading zeros kept: the shift runs from 28 down to 0, so a sum of 0x2a
  // gives "0000002a" and the tab is at index 8 in every line.
  for (int i = 0; i < 8; ++i) hex[i] = digits[(sum >> (28 - 4 * i)) & 0xF];
  std::string out(hex.data(), 8);
  out += '\t';
  out += body;
  out += '\n';
  return out;
}

// A line's tab-separated fields, at most the ten of a session put: kept in
// place, as a million of them are split in a first merge.
struct Fields {
  static constexpr std::size_t most = 10;
  // Views into the text that was split: they hold only while it does, so the decoders copy what
  // they return.
  std::array<std::string_view, most> items;
  std::size_t count = 0;

  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t i) const { return items[i]; }
};

// The fields of a line whose checksum holds, or what is wrong with it. A
// line of more fields than any record has is no record.
std::expected<Fields, std::string> checkedFields(std::string_view text, std::uint32_t& checksum) {
  // Eight digits and a tab make nine bytes; the length is tested first so that text[8] exists.
  if (text.size() < 9 || text[8] != '\t') return std::unexpected("the line has no checksum");
  std::uint32_t stated = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + 8, stated, 16);
  if (error != std::errc() || end != text.data() + 8) return std::unexpected("the line has no checksum");
  const std::string_view body = text.substr(9);
  checksum = crc32(body);
  if (checksum != stated) return std::unexpected("the line's checksum does not match");
  Fields fields;
  std::size_t start = 0;
  for (;;) {
    if (fields.count == Fields::most) return std::unexpected("the line has too many fields");
    const std::size_t tab = body.find('\t', start);
    // For the last field tab is npos, and substr cuts the oversized length to what remains. An
    // empty body still gives one empty field, so f[0] is there for the callers.
    fields.items[fields.count++] = body.substr(start, tab - start);
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

bool isIdentity(std::string_view text) {
  if (text.size() != 32) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string encodeHeader(const LogHeader& header) {
  // Device and generation go in unescaped; decodeHeader takes them only as 32 hex digits.
  std::string body = std::string(magic) + '\t' + std::string(formatVersion) + '\t' + header.device + '\t' +
                     header.generation + '\t';
  appendEscaped(body, header.name);
  return line(body);
}

std::string encodeEntry(std::int64_t seq, const Operation& op) {
  std::string body = op.kind == Operation::Kind::put ? "P\t" : "D\t";
  body += std::to_string(seq) + '\t' + op.uid + '\t' + std::to_string(op.clock);
  if (op.kind == Operation::Kind::put) {
    const Session& s = op.session;
    // The order must match decodeEntry, which reads these four as fields 4 to 7, then completed as
    // 8 and the label as 9.
    for (const std::int64_t value : {s.StartedAt, s.EndedAt, s.DurationSec, s.PlannedSec}) {
      body += '\t' + std::to_string(value);
    }
    body += s.Completed ? "\t1\t" : "\t0\t";
    appendEscaped(body, s.Label);
  }
  return line(body);
}

std::expected<LogHeader, std::string> decodeHeader(std::string_view text) {
  std::uint32_t checksum = 0;
  auto fields = checkedFields(text, checksum);
  if (!fields) return std::unexpected(fields.error());
  const auto& f = *fields;
  if (f.size() != 5 || f[0] != magic) return std::unexpected("the file does not start as a Velmo log");
  if (f[1] != formatVersion) return std::unexpected("the log is of format " + std::string(f[1]));
  if (!isIdentity(f[2]) || !isIdentity(f[3])) return std::unexpected("the log's header names no device");
  auto name = unescaped(f[4]);
  if (!name) return std::unexpected("the computer's name is badly escaped");
  return LogHeader{std::string(f[2]), std::string(f[3]), std::move(*name)};
}

std::expected<LogEntry, std::string> decodeEntry(std::string_view text, const std::string& device) {
  LogEntry entry;
  auto fields = checkedFields(text, entry.checksum);
  if (!fields) return std::unexpected(fields.error());
  const auto& f = *fields;
  const bool put = f[0] == "P";
  // Settles the count for each kind, so the indexes used below stay within the fields that were
  // filled.
  if (!(put && f.size() == 10) && !(f[0] == "D" && f.size() == 4)) {
    return std::unexpected("the line is not an operation");
  }
  const auto seq = integer(f[1]);
  const auto clock = integer(f[3]);
  if (!seq || *seq < 1) return std::unexpected("the line's sequence number is not a positive integer");
  if (!isIdentity(f[2])) return std::unexpected("the line's session id is not 32 hex digits");
  // maxStamp itself is refused, as is anything below zero.
  if (!clock || *clock < 0 || *clock >= HybridClock::maxStamp) {
    return std::unexpected("the line's clock is out of range");
  }
  entry.seq = *seq;
  Operation& op = entry.op;
  op.kind = put ? Operation::Kind::put : Operation::Kind::remove;
  op.uid = std::string(f[2]);
  op.clock = *clock;
  op.device = device;
  // A delete ends here, its session left at the defaults.
  if (!put) return entry;
  std::array<std::int64_t*, 4> numbers{&op.session.StartedAt, &op.session.EndedAt, &op.session.DurationSec,
                                       &op.session.PlannedSec};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const auto value = integer(f[4 + i]);
    if (!value) return std::unexpected("a session field is not an integer");
    *numbers[i] = *value;
  }
  if (f[8] != "0" && f[8] != "1") return std::unexpected("completed is not 0 or 1");
  op.session.Completed = f[8] == "1";
  auto label = unescaped(f[9]);
  if (!label) return std::unexpected("the label is badly escaped");
  op.session.Label = std::move(*label);
  return entry;
}

}  // namespace velmo::sync
