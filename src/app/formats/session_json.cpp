/*
 * Writes sessions as a JSON array and reads one back from parser events. sax_parse drives
 * SessionReader: key chooses the field, the value event after it goes through value, which stores
 * it by depth and field, and end_object checks the finished session and keeps it. A handler that
 * returns false ends the parse, with the reason left in error. Reader and writer both take their
 * keys from sessionFields.
 */
#include "app/formats/session_json.hpp"

#include <array>
#include <limits>

#include "app/formats/session_rules.hpp"

namespace velmo {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Builds the sessions from the parser's events one by one, so no document
// tree is built and nesting deeper than a session's fields stops the parse
// at once: a hostile file costs no more memory than its sessions.
class SessionReader : public nlohmann::json_sax<json> {
 public:
  // Its size is also the zero-based index of the session being read, which fail puts into the
  // message.
  std::vector<Session> sessions;
  std::string error;

  bool null() override { return value(Value::null, 0); }
  bool boolean(bool b) override { return value(Value::boolean, b ? 1 : 0); }
  bool number_integer(number_integer_t n) override { return value(Value::integer, n); }
  // The parser reports non-negative integers here. One above the int64 maximum would turn negative
  // in the cast, so it is passed on as a kind no field accepts.
  bool number_unsigned(number_unsigned_t n) override {
    if (n > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
      return value(Value::other, 0);
    }
    return value(Value::integer, static_cast<std::int64_t>(n));
  }
  // Even 5.0 arrives here as a float and so does not count as a whole number.
  bool number_float(number_float_t, const string_t&) override { return value(Value::other, 0); }
  bool string(string_t& text) override {
    // Must be set before value runs, which moves it into the label.
    pendingText = std::move(text);
    return value(Value::text, 0);
  }
  bool binary(binary_t&) override { return value(Value::other, 0); }

  bool start_object(std::size_t) override {
    // An object outside the array, or nested in a session, is refused by value, so depth never
    // goes past 2.
    if (depth != 1) return value(Value::other, 0);
    depth = 2;
    // Starting afresh keeps members of the previous session from filling in for keys this one
    // leaves out.
    current = Session{};
    seen = {};
    return true;
  }
  bool key(string_t& name) override {
    field = fieldNamed(name);
    if (field == Field::count) return fail("unknown key \"" + name + "\"");
    // Without this a second value would silently replace the first.
    if (seen[index(field)]) return fail("the key \"" + name + "\" appears twice");
    seen[index(field)] = true;
    return true;
  }
  bool end_object() override {
    // Having seen the key is enough: a null or a wrong type for any of these three has already
    // stopped the parse in value.
    for (const Field required : {Field::startedAt, Field::endedAt, Field::durationSec}) {
      if (!seen[index(required)]) return fail(std::string(keys[index(required)]) + " is missing");
    }
    if (auto checked = checkImported(current); !checked) return fail(checked.error());
    sessions.push_back(std::move(current));
    depth = 1;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth != 0) return value(Value::other, 0);
    depth = 1;
    return true;
  }
  // Only the outer array can end here, since start_array refuses nested ones.
  bool end_array() override {
    depth = 0;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& problem) override {
    // what() is "[json.exception.parse_error.101] parse error at line 3,
    // column 5: <reason>; last read: '<token>'". The token is left out: it
    // may be megabytes long, or not UTF-8.
    std::string_view text = problem.what();
    if (const std::size_t tag = text.find("] "); tag != std::string_view::npos) text.remove_prefix(tag + 2);
    // If the marker is absent, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find("; last read"));
    error = "the file is not valid JSON: " + std::string(text);
    return false;
  }

 private:
  // In the order of sessionKeys.
  enum class Field { id, startedAt, endedAt, durationSec, plannedSec, label, completed, count };
  // other covers what no field accepts: floats, binary, nested objects and arrays, and integers
  // too large for int64.
  enum class Value { null, boolean, integer, text, other };
  static constexpr auto& keys = sessionKeys;
  // This compares only the number of names. The order must be kept by hand, because fieldNamed
  // casts a position in keys straight to a Field.
  static_assert(std::size(keys) == static_cast<std::size_t>(Field::count));

  static std::size_t index(Field f) { return static_cast<std::size_t>(f); }
  static Field fieldNamed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(keys); ++i) {
      if (keys[i] == name) return static_cast<Field>(i);
    }
    return Field::count;
  }

  bool fail(const std::string& problem) {
    // With two sessions already kept, a fault in the third reads "index 2: ...".
    error = "index " + std::to_string(sessions.size()) + ": " + problem;
    return false;
  }

  // A value (or the start of a nested one) where the parser is now.
  bool value(Value kind, std::int64_t number) {
    if (depth == 0) return failWhole();
    if (depth == 1) return fail("expected a session object");
    const bool isNull = kind == Value::null;
    switch (field) {
      case Field::id:
        // The id is checked for its type but never stored.
        return kind == Value::integer || isNull || fail("the id must be a whole number");
      case Field::startedAt:
        return integer(kind, number, current.StartedAt, startNotWhole);
      case Field::endedAt:
        return integer(kind, number, current.EndedAt, endNotWhole);
      case Field::durationSec:
        return integer(kind, number, current.DurationSec, durationNotWhole);
      case Field::plannedSec:
        // A null counts as an absent key: the member keeps the value it has in a fresh Session.
        return isNull || integer(kind, number, current.PlannedSec, plannedNotWhole);
      case Field::label:
        if (isNull) return true;
        if (kind != Value::text) return fail("the label must be a string");
        current.Label = std::move(pendingText);
        return true;
      case Field::completed:
        if (isNull) return true;
        if (kind != Value::boolean) return fail(std::string(completedNotBoolean));
        current.Completed = number != 0;
        return true;
      // key lets no unknown name through, so this case only completes the switch.
      case Field::count:
        break;
    }
    return failWhole();
  }

  bool integer(Value kind, std::int64_t number, std::int64_t& out, std::string_view problem) {
    if (kind != Value::integer) return fail(std::string(problem));
    out = number;
    return true;
  }

  bool failWhole() {
    error = "the file must hold a JSON array of sessions";
    return false;
  }

  int depth = 0;  // 0 outside the array, 1 in it, 2 in a session
  Session current;
  Field field = Field::count;
  std::array<bool, std::size(keys)> seen{};
  std::string pendingText;
};

}  // namespace

ordered_json sessionJson(const Session& session) {
  ordered_json object;
  // The fold over the comma operator assigns from left to right and ordered_json keeps insertion
  // order, so the keys come out in the order of sessionFields.
  std::apply([&](const auto&... field) { ((object[field.first] = session.*field.second), ...); }, sessionFields);
  return object;
}

std::string writeSessionsJson(const std::vector<Session>& sessions) {
  std::string out = "[";
  for (const Session& session : sessions) {
    // A length of 1 means only the opening bracket is there, so this is the first session and
    // takes no comma.
    out += out.size() == 1 ? "\n" : ",\n";
    // An indent of -1 keeps the object on one line. The replace handler is needed because dump
    // throws on invalid UTF-8 by default.
    out += sessionJson(session).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  }
  out += sessions.empty() ? "]\n" : "\n]\n";
  return out;
}

std::expected<std::vector<Session>, std::string> readSessionsJson(std::string_view text) {
  SessionReader reader;
  if (!json::sax_parse(text, &reader)) return std::unexpected(reader.error);
  return std::move(reader.sessions);
}

}  // namespace velmo
