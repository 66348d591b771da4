/*
 * Runs export and import through the app, with a fake port answering the file dialogs and the
 * stored rows read back from the database file. A test sets the port's answer, calls the app, then
 * checks the result, the files and the rows. Both calls have three outcomes: a value when the
 * transfer is done, an empty optional when the dialog is cancelled, and an error text on failure.
 * A refused import must leave the stored rows as they were.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>

#include "app_fixture.hpp"
#include "file_bytes.hpp"
#include "printers.hpp"
#include "sqlite_probe.hpp"

namespace velmo {
namespace {

using testing::FakePort;
using testing::querySql;
using testing::readAll;
using testing::ScopedEnv;
using testing::StartedApp;
using testing::TempDir;
using testing::writeFile;

// The directory iterator has no defined order, so the names are sorted before they are compared.
// Folders and leftover temporary files are listed as well.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

// Every column but the id, in start order.
std::string rowsOf(const std::string& db) {
  // Labels go through hex() so that commas, bars or line ends inside them cannot be taken for
  // separators; "a" becomes 61. No rows give an empty text instead of NULL.
  return querySql(
      db,
      "SELECT COALESCE(group_concat(r, '|'), '') FROM (SELECT started_at || ',' || ended_at || ',' || "
      "duration_sec || ',' || planned_sec || ',' || hex(label) || ',' || completed AS r "
      "FROM sessions ORDER BY started_at, duration_sec)");
}

class Transfer : public StartedApp {
 protected:
  std::string db() const { return dataDir() + "/velmo.db"; }
  // A failed ASSERT returns from save() alone, so the calling test still runs on, marked as
  // failed.
  void save(const Session& s) { ASSERT_TRUE(app.SaveSession(s)); }
  // Stores six sessions, the number the export and import counts expect. Their labels need quoting
  // or escaping in at least one format, or hold characters outside ASCII, apart from the empty
  // one.
  void saveSome() {
    const char* labels[] = {"", "a, \"quoted\" label", "two\r\nlines", "🎧 focus", "مرحبا", "tab\there"};
    std::int64_t start = 1'700'000'000;
    for (const char* label : labels) {
      save({.StartedAt = start,
            .EndedAt = start + 2000,
            .DurationSec = 1500,
            .PlannedSec = 1500,
            .Label = label,
            .Completed = start % 2 == 0});
      start -= 86400;  // ids in the reverse of time order
    }
  }
};

TEST_F(Transfer, ExportThenImportIntoAFreshStoreGivesTheSameRows) {
  saveSome();
  for (const std::string format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const std::string file = home.path("sessions." + format);
    port.saveAnswer = file;
    auto exported = app.ExportSessions(format);
    ASSERT_TRUE(exported) << exported.error();
    EXPECT_EQ(exported->value(), (ExportedFile{file, 6}));
    const SaveFileRequest& asked = port.saveRequests.back();
    EXPECT_EQ(asked.title, "Export sessions");
    EXPECT_TRUE(asked.suggestedName.starts_with("velmo-sessions-20")) << asked.suggestedName;
    EXPECT_TRUE(asked.suggestedName.ends_with("." + format)) << asked.suggestedName;
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].pattern, "*." + format);

    // The changed variable must be in place before startup, so that the second app keeps its data
    // under otherHome instead of sharing the first app's store. The port is declared before the
    // app that uses it and so is destroyed after it.
    TempDir otherHome;
    ScopedEnv otherConfig("XDG_CONFIG_HOME", otherHome.path());
    FakePort otherPort;
    App other;
    other.startup(otherPort);
    otherPort.dialogAnswer = file;
    auto imported = other.ImportSessions();
    ASSERT_TRUE(imported) << imported.error();
    EXPECT_EQ(imported->value(), (ImportCounts{6, 0}));
    // Every row of the file is already stored by now, so all six count as skipped.
    EXPECT_EQ(other.ImportSessions().value(), (ImportCounts{0, 6})) << "a second import adds nothing";
    ASSERT_EQ(otherPort.requests.size(), 2u);
    EXPECT_EQ(otherPort.requests[0].title, "Import sessions");
    ASSERT_EQ(otherPort.requests[0].filters.size(), 1u);
    EXPECT_EQ(otherPort.requests[0].filters[0].displayName, "Sessions (CSV or JSON)");
    EXPECT_EQ(otherPort.requests[0].filters[0].pattern, "*.csv;*.json");
    other.shutdown();
    EXPECT_EQ(rowsOf(otherHome.path("Velmo/velmo.db")), rowsOf(db()));
  }
}

TEST_F(Transfer, ExportReplacesAFileWholeAndLeavesNothingElse) {
  save({.StartedAt = 100, .EndedAt = 200, .DurationSec = 60});
  std::filesystem::create_directory(home.path("out"));
  const std::string file = home.path("out/sessions.json");
  // The old content is far longer than the new, so writing over it without truncating would leave
  // a tail of x behind.
  writeFile(file, std::string(100000, 'x'));
  port.saveAnswer = file;
  ASSERT_TRUE(app.ExportSessions("json"));
  EXPECT_EQ(readAll(file),
            "[\n"
            R"({"id":1,"startedAt":100,"endedAt":200,"durationSec":60,"plannedSec":0,)"
            R"("label":"","completed":false})"
            "\n]\n");
  EXPECT_EQ(filesIn(home.path("out")), std::vector<std::string>{"sessions.json"});

  // An empty path is what a cancelled dialog gives: a success without a value, not an error.
  port.saveAnswer = std::string();
  EXPECT_EQ(app.ExportSessions("csv").value(), std::nullopt);

  // The error names a ".partial-" file beside the target: the export writes that first and then
  // renames it over the target. It does not create the missing folder.
  const std::string missing = home.path("missing/sessions.csv");
  port.saveAnswer = missing;
  auto failed = app.ExportSessions("csv");
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("open " + missing + ".partial-")) << failed.error();
  EXPECT_TRUE(failed.error().ends_with(": No such file or directory")) << failed.error();

  // A folder in the way: the rename fails and the written copy goes again.
  std::filesystem::create_directory(home.path("out/taken.csv"));
  port.saveAnswer = home.path("out/taken.csv");
  EXPECT_EQ(app.ExportSessions("csv").error(), "rename " + home.path("out/taken.csv") + ": Is a directory");
  EXPECT_EQ(filesIn(home.path("out")), (std::vector<std::string>{"sessions.json", "taken.csv"}));

  port.saveAnswer = std::unexpected("the dialog could not be shown");
  EXPECT_EQ(app.ExportSessions("csv").error(), "the dialog could not be shown");
}

// The row saved here must be the one row left at the end. Both late-fault files begin with a valid
// session, so storing rows while reading would leave a second row starting at 500.
TEST_F(Transfer, AFaultyFileIsRefusedWholeAndStoresNothing) {
  save({.StartedAt = 100, .EndedAt = 200, .DurationSec = 60});
  const std::string header =
      "id,started_local,ended_local,started_at,ended_at,duration_sec,planned_sec,label,completed\r\n";
  const std::string goodRow = "1,,,500,600,60,0,new,false\r\n";
  // "sessions.JSON" and "empty.csv" are both empty and differ in name alone, so their errors show
  // that the extension picks the reader and that its case does not matter.
  const struct {
    std::string name, text, error;
  } cases[] = {
      {"late-fault.csv", header + goodRow + "2,,,700,800,6o,0,x,false\r\n",
       "line 3: the duration must be a whole number of seconds"},
      {"late-fault.json",
       R"([{"startedAt":500,"endedAt":600,"durationSec":60},{"startedAt":700,"endedAt":800,"durationSec":60,"note":1}])",
       "index 1: unknown key \"note\""},
      // The content decides when the name says neither CSV nor JSON.
      {"sessions.txt", "[" + std::string(10, ' ') + "{\"startedAt\":1}]", "index 0: endedAt is missing"},
      {"sessions.JSON", "",
       "the file is not valid JSON: parse error at line 1, column 1: syntax error while parsing "
       "value - unexpected end of input; expected '[', '{', or a literal"},
      {"empty.csv", "", "line 1: the header must be " + header.substr(0, header.size() - 2)},
  };
  for (const auto& c : cases) {
    const std::string file = home.path(c.name);
    writeFile(file, c.text);
    port.dialogAnswer = file;
    auto imported = app.ImportSessions();
    ASSERT_FALSE(imported) << c.name;
    EXPECT_EQ(imported.error(), c.error) << c.name;
  }
  EXPECT_EQ(rowsOf(db()), "100,200,60,0,,0");
}

// A FIFO left unopened by a writer would block the call for ever: bound the wait.
TEST_F(Transfer, OnlyRegularFilesUpTo64MiBAreRead) {
  const std::string fifo = home.path("pipe.csv");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = home.path("huge.csv");
  writeFile(huge, "");
  // Growing the file sets its size without writing 64 MiB of data. One byte over the limit is
  // 67108864 + 1 = 67108865, the number in the message.
  std::filesystem::resize_file(huge, 64 * 1024 * 1024 + 1);
  const struct {
    std::string path, error;
  } cases[] = {
      {fifo, fifo + " is not a regular file"},
      {home.path(), home.path() + " is not a regular file"},
      {huge, huge + " is larger than 64 MiB (67108865 bytes)"},
      {home.path("gone.csv"), "open " + home.path("gone.csv") + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    port.dialogAnswer = c.path;
    // The import runs on another thread so that this one can give up waiting after 10 seconds.
    auto imported = std::async(std::launch::async, [&] { return app.ImportSessions(); });
    if (imported.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
      // After a timeout, opening the pipe for writing releases a reader blocked in open, and
      // closing it again gives that reader an end of file. Otherwise get() below would wait for
      // ever.
      ADD_FAILURE() << "the import blocked on " << c.path;
      ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    }
    EXPECT_EQ(imported.get().error(), c.error);
  }
  EXPECT_EQ(rowsOf(db()), "");
}

TEST_F(Transfer, CancelledImportStoresNothing) {
  // No answer has been set yet, and the fake dialog then counts as cancelled. A dialog that fails
  // is a different outcome, and its text is passed on unchanged.
  EXPECT_EQ(app.ImportSessions().value(), std::nullopt);
  port.dialogAnswer = std::unexpected("the dialog could not be shown");
  EXPECT_EQ(app.ImportSessions().error(), "the dialog could not be shown");
}

}  // namespace
}  // namespace velmo
