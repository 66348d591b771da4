/*
 * Checks the log format and its reader on files written to temporary folders: encoding, resuming,
 * damaged contents and the listing of a folder. The helpers build operations, a header and lines
 * with a valid checksum; the tests join these into a file, read it and compare entries, skipped
 * lines and the offset to resume at. That offset belongs to one generation of the file, so it is
 * handed back together with the generation it was read from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../file_bytes.hpp"
#include "../temp_dir.hpp"
#include "app/files/file_io.hpp"
#include "sync/crc32.hpp"
#include "sync/log_folder.hpp"
#include "sync/log_reader.hpp"

namespace velmo::sync {
namespace {

using testing::TempDir;
using testing::writeFile;

// Device, generations and uids here are 32 lowercase hex digits; a case below shows that a uid
// with capitals is refused.
const std::string deviceA(32, 'a');
const std::string generation1(32, '1');
const std::string generation2(32, '2');

// Fills in the session's fields with values other than zero or false, so that a field lost in the
// round trip shows up as a difference.
Operation put(const std::string& uid, std::int64_t clock, const std::string& label) {
  return {.kind = Operation::Kind::put,
          .uid = uid,
          .clock = clock,
          .device = deviceA,
          .session = {.StartedAt = 1000, .EndedAt = 1600, .DurationSec = 600, .PlannedSec = 5, .Label = label,
                      .Completed = true}};
}

// A removal has no session. Its line, as spelt out in the cases below, is D, sequence number, uid
// and clock; the device is not in it and has to match the one in the header.
Operation remove(const std::string& uid, std::int64_t clock) {
  return {.kind = Operation::Kind::remove, .uid = uid, .clock = clock, .device = deviceA};
}

// The name holds a tab, a backslash and a newline, the characters that would break a line of
// tab-separated fields if they were not escaped.
std::string header(const std::string& generation = generation1) {
  return encodeHeader({deviceA, generation, "Desk\ttop\\2\nnew"});
}

// A line whose checksum holds, whatever its fields.
std::string checked(const std::string& body) {
  // Eight hex digits and the terminating zero. The sum is padded, so 0x1f becomes 0000001f, and
  // covers the body without the tab before it or the newline after it.
  char sum[9];
  std::snprintf(sum, sizeof sum, "%08x", crc32(body));
  return std::string(sum) + "\t" + body + "\n";
}

// Drops the sequence numbers, so that tests can compare operations alone.
std::vector<Operation> opsOf(const LogRead& read) {
  std::vector<Operation> ops;
  for (const LogEntry& entry : read.entries) ops.push_back(entry.op);
  return ops;
}

TEST(SyncLog, LinesRoundTripEveryFieldAndEscapedText) {
  const Operation edited = put(std::string(32, 'c'), 123456789, "tab\there\\ line\nfeed\r ünï");
  const Operation deleted = remove(std::string(32, 'd'), 42);
  TempDir dir;
  const std::string path = dir.path("a.log");
  writeFile(path, header() + encodeEntry(1, edited) + encodeEntry(2, deleted));

  auto read = readLog(path, "", 0);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->header, (LogHeader{deviceA, generation1, "Desk\ttop\\2\nnew"}));
  EXPECT_EQ(opsOf(*read), (std::vector<Operation>{edited, deleted}));
  EXPECT_EQ(read->entries[1].seq, 2);
  EXPECT_EQ(read->skipped, 0);
  // The offset to resume at is the end of the file, as its last line is whole.
  EXPECT_EQ(read->resumeAt, std::filesystem::file_size(path));
}

TEST(SyncLog, ReadingGoesOnFromTheOffsetOfItsGenerationAndStartsOverForANewOne) {
  TempDir dir;
  const std::string path = dir.path("a.log");
  const Operation first = put(std::string(32, 'c'), 1, "one");
  const Operation second = put(std::string(32, 'c'), 2, "two");
  writeFile(path, header() + encodeEntry(1, first));
  auto once = readLog(path, "", 0);
  ASSERT_TRUE(once);
  // Same header and first entry as before, so the bytes up to the saved offset are unchanged, as
  // if the second entry had been appended.
  writeFile(path, header() + encodeEntry(1, first) + encodeEntry(2, second));

  auto more = readLog(path, generation1, once->resumeAt);
  ASSERT_TRUE(more);
  EXPECT_FALSE(more->fromStart);
  EXPECT_EQ(opsOf(*more), std::vector<Operation>{second});

  // Rewritten by its computer (compacted): a new generation, read whole.
  writeFile(path, header(generation2) + encodeEntry(3, second));
  // The old offset lies past the end of this shorter file. The changed generation is what makes
  // the reader drop it and begin at the start.
  auto compacted = readLog(path, generation1, more->resumeAt);
  ASSERT_TRUE(compacted);
  EXPECT_TRUE(compacted->fromStart);
  EXPECT_EQ(opsOf(*compacted), std::vector<Operation>{second});
}

// What a file sync or a damaged disk may leave in the folder: every whole
// good line is read, nothing else is taken for an operation, and a torn
// last line waits for the rest of it.
TEST(SyncLog, HostileContentsAreSkippedLineByLineAndNeverMisread) {
  const Operation good = put(std::string(32, 'c'), 7, "kept");
  const std::string goodLine = encodeEntry(1, good);
  std::string badChecksum = encodeEntry(2, put(std::string(32, 'e'), 8, "flipped"));
  // Flips one bit near the end of the line and leaves its newline alone, so it is still a whole
  // line but no longer matches its checksum.
  badChecksum[badChecksum.size() - 3] ^= 0x01;
  const std::string huge = "00000000\tP\t" + std::string(1024 * 1024, 'x') + "\n";

  struct Case {
    std::string name;
    std::string content;
    std::size_t ops;
    std::int64_t skipped;
    bool unread;  // the read stops before the end, to be taken up again
  };
  // A whole bad line counts as one skipped and the good line after it is still read. A tail
  // without a newline, even 4096 zero bytes, counts as none and stays unread. The clock in "clock
  // past the end" is the largest 64-bit signed value: it parses as a number but is refused.
  const std::vector<Case> cases = {
      {"torn last line", header() + goodLine + goodLine.substr(0, 20), 1, 0, true},
      {"torn header", header().substr(0, 30), 0, 0, true},
      {"bad checksum", header() + badChecksum + goodLine, 1, 1, false},
      {"1 MiB line", header() + huge + goodLine, 1, 1, false},
      {"1 MiB torn line", header() + goodLine + huge.substr(0, huge.size() - 1), 1, 0, true},
      {"no checksum", header() + "P\t1\t2\n" + goodLine, 1, 1, false},
      {"wrong field count", header() + checked("D\t3\t" + std::string(32, 'c')) + goodLine, 1, 1, false},
      {"not a number", header() + checked("D\t3\t" + std::string(32, 'c') + "\t12x") + goodLine, 1, 1, false},
      {"clock past the end", header() + checked("D\t3\t" + std::string(32, 'c') + "\t9223372036854775807") +
                                 goodLine, 1, 1, false},
      {"uid not hex", header() + checked("D\t3\t" + std::string(32, 'C') + "\t12") + goodLine, 1, 1, false},
      {"zero-filled block", header() + goodLine + std::string(4096, '\0'), 1, 0, true},
      {"not a log", "hello\nworld\n", 0, 1, true},
      {"empty", "", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.path("a.log");
    writeFile(path, c.content);
    auto read = readLog(path, "", 0);
    // Damaged contents are no error of the read itself; they show in `skipped` and `firstProblem`.
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->entries.size(), c.ops);
    for (const LogEntry& entry : read->entries) EXPECT_EQ(entry.op, good);
    EXPECT_EQ(read->skipped, c.skipped) << read->firstProblem;
    // For the empty file this compares 0 < 0, so nothing is left unread.
    EXPECT_EQ(read->resumeAt < c.content.size(), c.unread);
  }
}

TEST(SyncLog, AFileCompactedBetweenReadsIsReadAgainFromItsStart) {
  TempDir dir;
  const std::string path = dir.path("a.log");
  const Operation old = put(std::string(32, 'c'), 1, "old");
  std::string content = header();
  for (int i = 1; i <= 30000; ++i) content += encodeEntry(i, old);  // several read pieces
  writeFile(path, content);
  auto read = readLog(path, "", 0);
  // Compaction puts a new generation in place by renaming: a read under way
  // goes on in the file it opened, and the next one starts over.
  ASSERT_TRUE(replaceFile(path, header(generation2) + encodeEntry(1, put(std::string(32, 'f'), 2, "new"))));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->entries.size(), 30000u);
  // The offset from 30000 entries means nothing in the one-entry file, which is read from its
  // start.
  auto again = readLog(path, generation1, read->resumeAt);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->fromStart);
  ASSERT_EQ(again->entries.size(), 1u);
  EXPECT_EQ(again->entries[0].op.session.Label, "new");
}

TEST(SyncLog, OnlyLogsAndTheirConflictCopiesAreListed) {
  TempDir dir;
  const std::vector<std::string> read = {
      deviceA + ".log",
      deviceA + ".sync-conflict-20240101-101010-ABCDEFG.log",
      deviceA + " (laptop's conflicted copy 2024-01-01).log",
  };
  // All but ".log" fail to end in .log, and that one has no name before the extension.
  const std::vector<std::string> left = {
      ".syncthing." + deviceA + ".log.tmp", "~syncthing~" + deviceA + ".log.tmp", deviceA + ".log.part",
      "." + deviceA + ".log.new", ".log", deviceA + ".log.~1a2b", "notes.txt",
  };
  for (const auto& name : read) writeFile(dir.path(name), "");
  for (const auto& name : left) writeFile(dir.path(name), "");
  // A folder is left out even though its name ends like a log's.
  std::filesystem::create_directory(dir.path("folder.log"));

  auto listed = listLogs(dir.path());
  ASSERT_TRUE(listed) << listed.error();
  std::vector<std::string> expected = read;
  // The listing is sorted by bytes: the copy with a space after the device comes first, then .log,
  // then .sync-conflict, as a space sorts before a dot and l before s.
  std::ranges::sort(expected);
  EXPECT_EQ(*listed, expected);

  // A missing folder lists as empty, whereas reading a log inside it is an error.
  auto vanished = listLogs(dir.path("gone"));
  ASSERT_TRUE(vanished);
  EXPECT_TRUE(vanished->empty());
  EXPECT_FALSE(readLog(dir.path("gone/a.log"), "", 0));
}

}  // namespace
}  // namespace velmo::sync
