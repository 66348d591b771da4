#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.hpp"

// Sessions as CSV (RFC 4180, UTF-8 without a byte-order mark), one row each
// under the header
//   id,started_local,ended_local,started_at,ended_at,duration_sec,planned_sec,label,completed
// The *_local columns are local ISO 8601 times for people and spreadsheets;
// the Unix seconds are what a reader takes.
namespace velmo {

// CRLF line ends; a field with a comma, quote, CR or LF is quoted, quotes doubled.
std::string writeSessionsCsv(const std::vector<Session>& sessions);

// Accepts LF or CRLF line ends and a leading byte-order mark; ignores the id
// and *_local columns. Any fault refuses the whole text, naming its line.
std::expected<std::vector<Session>, std::string> readSessionsCsv(std::string_view text);

}  // namespace velmo
