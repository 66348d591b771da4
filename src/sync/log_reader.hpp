#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "sync/log_line.hpp"

namespace velmo::sync {

struct LogRead {
  // Nothing is read until the first line is whole.
  std::optional<LogHeader> header;
  std::vector<LogEntry> entries;
  // Where the next read of this generation carries on: after the last whole
  // line. A torn last line is left for the next read, when it may be whole.
  std::uint64_t resumeAt = 0;
  // The log was read from its start: a new generation, or it shrank.
  bool fromStart = false;
  // Whole lines left out (bad checksum, malformed, too long), and the first reason.
  std::int64_t skipped = 0;
  std::string firstProblem;
};

// Reads the log at `path` on from `offset` when its generation is still
// `generation`, otherwise from its start. Reads no further than the size
// the file had when opened, in bounded pieces: memory stays small whatever
// the file holds. Fails only when the file cannot be read at all.
std::expected<LogRead, std::string> readLog(const std::string& path, const std::string& generation,
                                            std::uint64_t offset);

}  // namespace velmo::sync
