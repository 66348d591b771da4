/*
 * Writes sessions as CSV rows and reads such rows back. Reading moves one Records cursor over the
 * text; each record it yields goes to sessionFrom, which parses the columns and lets checkImported
 * judge the result. The first fault at any of these levels is passed up as the error, and the
 * sessions gathered until then are dropped. Writer and reader share the header array, so it fixes
 * both the order and the number of columns.
 */
#include "app/formats/session_csv.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "app/formats/session_rules.hpp"
#include "app/formats/utf8.hpp"
#include "store/local_time.hpp"

namespace velmo {
namespace {

constexpr std::array<std::string_view, 9> header = {"id",          "started_local", "ended_local",
                                                    "started_at",  "ended_at",      "duration_sec",
                                                    "planned_sec", "label",         "completed"};
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

void appendField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Takes any range whose elements convert to string_view, so the header's views and a row's strings
// share this code. The views point into the caller's array and are used only during the call.
template <class Fields>
void appendRow(std::string& out, const Fields& fields) {
  bool first = true;
  for (std::string_view field : fields) {
    // exchange hands back the old value of first, so no comma goes before the first field.
    if (!std::exchange(first, false)) out += ',';
    appendField(out, field);
  }
  out += "\r\n";
}

std::unexpected<std::string> atLine(std::size_t line, std::string_view problem) {
  return std::unexpected("line " + std::to_string(line) + ": " + std::string(problem));
}

struct Record {
  std::size_t line = 0;  // where it starts
  std::vector<std::string> fields;
};

// Splits the text into records, keeping count of lines for the messages.
class Records {
 public:
  // Only a view is kept: the text must outlive this object.
  explicit Records(std::string_view text) : text(text) {}

  // The next record; nullopt at the end of the text.
  std::expected<std::optional<Record>, std::string> next() {
    // A line end at the very end of the text yields no further record. An empty line elsewhere
    // does yield one, with a single empty field, which sessionFrom then refuses for its field
    // count.
    if (at >= text.size()) return std::nullopt;
    // The line is copied before any field is read, because quoted line breaks move the counter on
    // while the record is still being read.
    Record record{line, {}};
    for (;;) {
      auto field = nextField();
      if (!field) return std::unexpected(field.error());
      record.fields.push_back(std::move(*field));
      if (at >= text.size()) return record;  // the last line may have no line end
      switch (text[at]) {
        case ',':
          ++at;
          // This continues the for loop, so a comma at the very end of the text still gives one
          // last empty field.
          continue;
        case '\r':
          if (at + 1 >= text.size() || text[at + 1] != '\n') {
            return atLine(line, "a carriage return without a line feed");
          }
          ++at;
          [[fallthrough]];
        // nextField stops only at a comma, a line end character or the end of the text, so nothing
        // but a line feed can arrive here.
        default:  // '\n'
          ++at;
          ++line;
          return record;
      }
    }
  }

 private:
  std::expected<std::string, std::string> nextField() {
    if (at < text.size() && text[at] == '"') return quotedField();
    // When no delimiter is left, find_first_of gives npos and min turns it into the text's size,
    // so the last field runs to the end.
    const std::size_t end = std::min(text.find_first_of(",\r\n\"", at), text.size());
    if (end < text.size() && text[end] == '"') return atLine(line, "a quote inside an unquoted field");
    std::string field(text.substr(at, end - at));
    at = end;
    return field;
  }

  std::expected<std::string, std::string> quotedField() {
    // An unclosed quote swallows the rest of the text, so the message names the line where the
    // quote opened, not the last one.
    const std::size_t opened = line;
    std::string field;
    for (++at;; ++at) {
      if (at >= text.size()) return atLine(opened, "a quoted field is not closed");
      const char c = text[at];
      if (c == '"') {
        // A doubled quote stands for one: the first is skipped here and the second is appended
        // below, so "a""b" in quotes reads as a"b. A single quote ends the field.
        if (at + 1 < text.size() && text[at + 1] == '"') {
          ++at;
        } else {
          break;
        }
      }
      if (c == '\n') ++line;
      field += c;
    }
    ++at;  // the closing quote
    // Tests just the character at this position: after a closing quote only a comma, a line end or
    // the end of the text may follow.
    if (at < text.size() && text.find_first_of(",\r\n", at) != at) {
      return atLine(line, "text after the closing quote of a field");
    }
    return field;
  }

  std::string_view text;
  std::size_t at = 0;
  std::size_t line = 1;
};

// The whole field must be the number: "12.5" stops at the dot and is refused, as are "+5", " 5",
// an empty field and values beyond 64 bits.
std::optional<std::int64_t> wholeNumber(std::string_view field) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

std::expected<Session, std::string> sessionFrom(const Record& record) {
  if (record.fields.size() != header.size()) {
    return atLine(record.line, "expected " + std::to_string(header.size()) + " fields, found " +
                                   std::to_string(record.fields.size()));
  }
  Session s;
  // Each entry ties a column index of header to the member it fills; the references let the loop
  // write straight into s. Moving a header column means changing these indices and the 7 and 8
  // below. Columns 0 to 2 are not read.
  const struct {
    std::size_t column;
    std::int64_t& out;
    std::string_view problem;
  } numbers[] = {{3, s.StartedAt, startNotWhole},
                 {4, s.EndedAt, endNotWhole},
                 {5, s.DurationSec, durationNotWhole},
                 {6, s.PlannedSec, plannedNotWhole}};
  for (const auto& number : numbers) {
    const auto value = wholeNumber(record.fields[number.column]);
    if (!value) return atLine(record.line, number.problem);
    number.out = *value;
  }
  s.Label = record.fields[7];
  const std::string& completed = record.fields[8];
  // The match is exact, so "TRUE" or "1" is refused.
  if (completed != "true" && completed != "false") return atLine(record.line, completedNotBoolean);
  s.Completed = completed == "true";
  if (auto checked = checkImported(s); !checked) return atLine(record.line, checked.error());
  return s;
}

}  // namespace

std::string writeSessionsCsv(const std::vector<Session>& sessions) {
  std::string out;
  appendRow(out, header);
  for (const Session& s : sessions) {
    // The values must stand in the header's order. More of them than columns would not compile,
    // but fewer would leave empty fields at the end.
    appendRow(out, std::array<std::string, header.size()>{
                       std::to_string(s.ID), localIsoTime(s.StartedAt), localIsoTime(s.EndedAt),
                       std::to_string(s.StartedAt), std::to_string(s.EndedAt), std::to_string(s.DurationSec),
                       std::to_string(s.PlannedSec), withInvalidUtf8Replaced(s.Label),
                       s.Completed ? "true" : "false"});
  }
  return out;
}

std::expected<std::vector<Session>, std::string> readSessionsCsv(std::string_view text) {
  if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
  Records records(text);
  auto first = records.next();
  if (!first) return std::unexpected(first.error());
  // An empty text has no first record and gets the same message as a wrong header; that test must
  // come before the dereference.
  if (!*first || !std::ranges::equal((*first)->fields, header)) {
    std::string expected;
    appendRow(expected, header);
    expected.resize(expected.size() - 2);  // the line end
    return atLine(1, "the header must be " + expected);
  }
  std::vector<Session> sessions;
  for (;;) {
    auto record = records.next();
    if (!record) return std::unexpected(record.error());
    // The outer expected carries a fault, the inner optional the end of the text, so both are
    // tested before the record is used.
    if (!*record) return sessions;
    auto session = sessionFrom(**record);
    if (!session) return std::unexpected(session.error());
    sessions.push_back(std::move(*session));
  }
}

}  // namespace velmo
