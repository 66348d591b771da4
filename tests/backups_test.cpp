/*
 * Checks the daily copies of the database, the test for damage in a database file, and the
 * recovery at start-up that builds on both. The daily copies run on a clock the test sets, so days
 * pass without waiting. The recovery tests lay out a data directory first, then start and shut
 * down a real App, and compare its report, its log and the files left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>

#include "app/app.hpp"
#include "app/lifecycle/daily_backups.hpp"
#include "bridge/bridge.hpp"
#include "environment.hpp"
#include "fake_port.hpp"
#include "file_bytes.hpp"
#include "printers.hpp"
#include "sqlite_probe.hpp"
#include "store/database_file.hpp"
#include "store/local_time.hpp"
#include "store/store.hpp"
#include "temp_dir.hpp"
#include "time_zone.hpp"

namespace velmo {
namespace {

using testing::FakePort;
using testing::localTime;
using testing::querySql;
using testing::readAll;
using testing::ScopedEnv;
using testing::ScopedTimeZone;
using testing::TempDir;
using testing::writeFile;

std::string randomBytes(std::size_t size) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  // Directory iteration has no fixed order; sorting lets the result be compared with a plain list.
  std::ranges::sort(names);
  return names;
}

// A closed database of `count` sessions, all in the main file.
void makeDatabase(const std::string& path, int count) {
  auto store = std::move(Store::Open(path).value());
  for (int i = 0; i < count; ++i) {
    // A failed assertion here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(store->SaveSession(
        {.StartedAt = 1'000'000 + i, .DurationSec = 60, .Label = "session " + std::to_string(i)}));
  }
  // Callers copy, cut or overwrite the file afterwards, so no connection may still hold it.
  ASSERT_TRUE(store->Close());
}

std::string sessionCount(const std::string& path) { return querySql(path, "SELECT count(*) FROM sessions"); }

TEST(DailyBackups, OneCopyADayAndTheNewestSevenKept) {
  ScopedTimeZone zone("Europe/Berlin");
  TempDir dir;
  const std::string db = dir.path("velmo.db");
  const std::string folder = dir.path("backups");
  std::filesystem::create_directory(folder);
  // None of these has the form of a backup name; the second has a one-digit month. They must
  // neither be deleted nor count towards the seven.
  for (const char* other : {"velmo-notes.db", "velmo-2026-1-01.db", "notes.txt"}) {
    writeFile(folder + "/" + other, "x");
  }
  auto store = std::move(Store::Open(db).value());
  // Half an hour before midnight in Berlin, where the UTC time is 22:30; the file names below
  // follow the local date.
  std::int64_t now = localTime(2026, 12, 1, 23, 30);
  // The clock reads `now` by reference, so changing the variable moves time for this object.
  DailyBackups backups(db, folder, [&] { return now; });

  // Ten days, 1 to 10 December, each with one session before the copy and one after it.
  for (int day = 0; day < 10; ++day) {
    ASSERT_TRUE(store->SaveSession({.StartedAt = day, .DurationSec = 60}));
    ASSERT_TRUE(backups.takeIfDue());
    ASSERT_TRUE(store->SaveSession({.StartedAt = 100 + day, .DurationSec = 60}));
    ASSERT_TRUE(backups.takeIfDue());  // the same day: no second copy
    now = addCalendarDays(now, 1);
  }
  // Ten copies were taken and the first three removed, which leaves 4 to 10 December and the three
  // unrelated files.
  EXPECT_EQ(filesIn(folder),
            (std::vector<std::string>{"notes.txt", "velmo-2026-1-01.db", "velmo-2026-12-04.db",
                                      "velmo-2026-12-05.db", "velmo-2026-12-06.db", "velmo-2026-12-07.db",
                                      "velmo-2026-12-08.db", "velmo-2026-12-09.db", "velmo-2026-12-10.db",
                                      "velmo-notes.db"}));
  // Each copy holds what was written before it, that day's first write included.
  EXPECT_EQ(sessionCount(folder + "/velmo-2026-12-10.db"), "19");
  // On day d, counted from 0, the copy holds two sessions for each earlier day plus one: 4
  // December is day 3, so 2 * 3 + 1 = 7, and 10 December is day 9, so 19.
  EXPECT_EQ(sessionCount(folder + "/velmo-2026-12-04.db"), "7");

  // A later start on the same day keeps the copy taken first.
  now = addCalendarDays(now, -1);
  // A new object remembers nothing of the earlier copy, so only the file can tell it the day is
  // done. The store now holds 20 sessions; a second copy would show 20 instead of 19.
  DailyBackups restarted(db, folder, [&] { return now; });
  ASSERT_TRUE(restarted.takeIfDue());
  EXPECT_EQ(sessionCount(folder + "/velmo-2026-12-10.db"), "19");
}

TEST(DailyBackups, AFailedCopyIsTriedAgainTheNextDay) {
  TempDir dir;
  makeDatabase(dir.path("velmo.db"), 1);
  writeFile(dir.path("backups"), "a file where the folder belongs");
  std::int64_t now = localTime(2026, 12, 1, 12);
  DailyBackups backups(dir.path("velmo.db"), dir.path("backups"), [&] { return now; });

  EXPECT_EQ(backups.takeIfDue().error(), "mkdir " + dir.path("backups") + ": Not a directory");
  // The obstacle is still there, so a real attempt would fail again. Success means that nothing
  // was tried, as the day's one attempt is spent.
  EXPECT_TRUE(backups.takeIfDue()) << "not after every write";
  std::filesystem::remove(dir.path("backups"));
  now = addCalendarDays(now, 1);
  ASSERT_TRUE(backups.takeIfDue());
  // Only the second day has a copy; the missed day is not made up for.
  EXPECT_EQ(filesIn(dir.path("backups")), std::vector<std::string>{"velmo-2026-12-02.db"});
}

TEST(DatabaseFiles, DamageIsToldApartFromAFileThatCannotBeChecked) {
  TempDir dir;
  // Enough sessions to fill many pages, so that cutting the file in half loses pages the header
  // still counts.
  makeDatabase(dir.path("sound.db"), 3000);
  writeFile(dir.path("garbage.db"), randomBytes(8192));
  // A real header has a zero byte right after "SQLite format 3"; here a space follows.
  writeFile(dir.path("text.db"), "SQLite format 3 is what this text claims, but it is only text.");
  writeFile(dir.path("empty.db"), "");
  std::filesystem::copy_file(dir.path("sound.db"), dir.path("truncated.db"));
  std::filesystem::resize_file(dir.path("truncated.db"),
                               std::filesystem::file_size(dir.path("sound.db")) / 2);

  // The result has two layers: the outer one says whether the file could be checked, the inner one
  // holds the damage, or nothing for a sound file.
  EXPECT_EQ(findDamage(dir.path("sound.db")).value(), std::nullopt);
  EXPECT_EQ(findDamage(dir.path("empty.db")).value(), std::nullopt);  // SQLite's empty database
  EXPECT_EQ(findDamage(dir.path("garbage.db")).value(), "file is not a database");
  EXPECT_EQ(findDamage(dir.path("text.db")).value(), "file is not a database");
  const auto truncated = findDamage(dir.path("truncated.db"));
  ASSERT_TRUE(truncated) << truncated.error();
  EXPECT_EQ(*truncated, "database disk image is malformed");
  // A missing file is an error of the check, not damage, so it must not come back as a finding.
  EXPECT_EQ(findDamage(dir.path("missing.db")).error(), "unable to open database file");
}

// Start-up on a damaged database, through the real App on a fake desktop.
class StartupRecovery : public ::testing::Test {
 protected:
  // Also creates the data directory above it, so tests can place files there before the App
  // starts.
  void SetUp() override { std::filesystem::create_directories(backupDir()); }

  std::string dataDir() const { return home.path("config") + "/Velmo"; }
  std::string db() const { return dataDir() + "/velmo.db"; }
  std::string backupDir() const { return dataDir() + "/backups"; }

  // Starts the App, reads what the test wants to know, and shuts it down.
  void start() {
    // Each call starts a new App. What the tests compare is copied into the fixture, as the App is
    // gone when this returns.
    App app;
    app.startup(port);
    report = app.GetRecoveryReport().value();
    // The same report as the page receives it, to check the JSON as well.
    reportJson = Bridge(app).call("GetRecoveryReport", "[]").value();
    summary = app.GetSummary();
    app.shutdown();
  }

  // Must stay above `config`: members are built in order of declaration, and that one takes its
  // path from here.
  TempDir home;
  ScopedEnv config{"XDG_CONFIG_HOME", home.path("config")};
  FakePort port;
  std::optional<RecoveryReport> report;
  std::string reportJson;
  std::expected<Summary, std::string> summary;
};

TEST_F(StartupRecovery, ADamagedDatabaseIsSetAsideAndTheNewestSoundBackupRestored) {
  // The dots in the path are escaped before it becomes a pattern, so they match only dots. The
  // suffix is a date of eight digits and a time of six, as in .damaged-20260102-030405.
  const std::regex asideName(std::regex_replace(db(), std::regex(R"([.])"), R"(\.)") +
                             R"(\.damaged-\d{8}-\d{6})");
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"garbage bytes", [&] { writeFile(db(), randomBytes(16384)); }},
      {"a truncated file",
       [&] {
         makeDatabase(db(), 3000);
         std::filesystem::resize_file(db(), std::filesystem::file_size(db()) / 2);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left a restored database and a file set aside, and the port is shared, so
    // both the folder and the log are emptied.
    std::filesystem::remove_all(dataDir());
    std::filesystem::create_directories(backupDir());
    port.logged.clear();
    // The two sound backups differ in size, so the session count tells which was restored: 4 means
    // the newer one, 5 the older.
    makeDatabase(backupDir() + "/velmo-2026-01-01.db", 5);
    makeDatabase(backupDir() + "/velmo-2026-01-02.db", 4);
    writeFile(backupDir() + "/velmo-2026-01-03.db", "the newest backup is damaged too");
    c.damage();
    const std::string damagedBytes = readAll(db());
    // SQLite finds this log by its name. Left in place it would sit beside the restored database,
    // so it has to move along with the damaged file.
    writeFile(db() + "-wal", "a log from before the damage");

    start();

    ASSERT_TRUE(report);
    EXPECT_TRUE(std::regex_match(report->DamagedFile, asideName)) << report->DamagedFile;
    EXPECT_EQ(report->RestoredBackup, "velmo-2026-01-02.db");
    EXPECT_EQ(readAll(report->DamagedFile), damagedBytes) << "the damaged file is kept as it was";
    EXPECT_EQ(readAll(report->DamagedFile + "-wal"), "a log from before the damage");
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(summary->Sessions, 4);
    ASSERT_EQ(port.logged.size(), 1u);
    // The reason in the brackets depends on the kind of damage, so only the text before and after
    // it is compared.
    EXPECT_TRUE(port.logged[0].starts_with("the database " + db() + " was damaged (")) << port.logged[0];
    EXPECT_TRUE(port.logged[0].ends_with("): moved it to " + report->DamagedFile +
                                         " and restored the backup velmo-2026-01-02.db; velmo-2026-01-03.db "
                                         "passed over: file is not a database"))
        << port.logged[0];
    // The restored database is the one the app now writes to, and backs up.
    EXPECT_EQ(sessionCount(db()), "4");
    // No session was saved while the App ran, so today's copy must come from its start or
    // shutdown, and be taken after the restore to hold 4.
    EXPECT_EQ(sessionCount(backupDir() + "/velmo-" + localDateKey(std::time(nullptr)) + ".db"), "4");
  }
}

TEST_F(StartupRecovery, WithoutASoundBackupVelmoStartsEmpty) {
  writeFile(db(), randomBytes(4096));
  writeFile(backupDir() + "/velmo-2026-01-01.db", randomBytes(4096));
  start();
  ASSERT_TRUE(report);
  // An empty name stands for no backup restored, while the damaged file is still kept and named.
  EXPECT_EQ(report->RestoredBackup, "");
  EXPECT_TRUE(std::filesystem::exists(report->DamagedFile));
  // The path is put in without escaping, which holds as long as the temporary path has no
  // character that JSON must escape.
  EXPECT_EQ(reportJson, R"({"damagedFile":")" + report->DamagedFile + R"(","restoredBackup":""})");
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(summary->Sessions, 0);
  ASSERT_EQ(port.logged.size(), 1u);
  EXPECT_TRUE(
      port.logged[0].ends_with(" and started with an empty one, as no sound backup was found; "
                               "velmo-2026-01-01.db passed over: file is not a database"))
      << port.logged[0];
}

TEST_F(StartupRecovery, ASoundDatabaseIsLeftAloneAndReportsNothing) {
  makeDatabase(db(), 2);
  // Had this file been examined, it could have been reported as passed over; the empty log below
  // rules that out.
  writeFile(backupDir() + "/velmo-2026-01-01.db", "an old backup, damaged: never looked at");
  start();
  EXPECT_EQ(report, std::nullopt);
  EXPECT_EQ(reportJson, "null");
  EXPECT_EQ(summary->Sessions, 2);
  EXPECT_EQ(port.logged, std::vector<std::string>{});
  // The exact list shows that nothing was set aside and that no SQLite side file remains after
  // shutdown.
  EXPECT_EQ(filesIn(dataDir()), (std::vector<std::string>{"backups", "velmo.db", "wallpapers"}));
}

}  // namespace
}  // namespace velmo
