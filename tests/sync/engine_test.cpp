/*
 * Runs stores and sync engines in temporary directories and checks how sessions travel between
 * computers through a plain shared folder. A Computer changes its own store, tells its engine and
 * asks for a pass; another Computer sees the change once its own engine makes a later pass. The
 * order of the syncNow calls is therefore part of the scenarios: the writer goes first, then the
 * reader. The last test has one computer read a log written by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../file_bytes.hpp"
#include "../temp_dir.hpp"
#include "store/store.hpp"
#include "sync/log_folder.hpp"
#include "sync/log_line.hpp"
#include "sync/sync_engine.hpp"

namespace velmo::sync {
namespace {

using testing::TempDir;

// One computer: its data directory with a store, and sync running on it
// against a plain folder, as the user's file sync would leave it.
struct Computer {
  Computer(const std::string& dataDir, const std::string& folder, const std::string& name) : dataDir(dataDir) {
    std::filesystem::create_directories(dataDir);
    store = std::move(*Store::Open(dataDir + "/velmo.db"));
    // The callback keeps `this`, so a Computer must stay where it was built; a test that needs to
    // replace one holds it by pointer.
    engine = std::make_unique<SyncEngine>(*store, dataDir + "/sync.json",
                                          [this](std::string_view line) { logged.emplace_back(line); });
    engine->start(folder, name);
    engine->syncNow();
  }
  // Stopped while the store and `logged` still exist, since the engine holds a reference to the
  // one and its callback writes to the other.
  ~Computer() { engine->stop(); }

  std::vector<std::string> labels() {
    std::vector<std::string> out;
    const std::vector<Session> sessions = store->AllSessions().value();
    for (const Session& s : sessions) out.push_back(s.Label);
    return out;
  }

  // Saves a ten-minute session, so a start of 1000 ends at 1600, and makes one sync pass. The
  // stored session is returned because its ID is needed to delete it later.
  Session save(std::int64_t start, const std::string& label) {
    auto saved = store->SaveSession({.StartedAt = start, .EndedAt = start + 600, .DurationSec = 600, .Label = label});
    engine->localChange();
    engine->syncNow();
    return *saved;
  }

  std::string dataDir;
  std::unique_ptr<Store> store;
  std::vector<std::string> logged;
  // Declared last so that it is destroyed first, before the store and the list it uses.
  std::unique_ptr<SyncEngine> engine;
};

using Labels = std::vector<std::string>;

// Two computers syncing through one plain folder.
struct TwoComputers {
  // Creates the folder while the members are being initialised, because both computers start
  // syncing in their constructors.
  static std::string madeFolder(const TempDir& root) {
    std::filesystem::create_directory(root.path("Sync"));
    return root.path("Sync");
  }

  // Member order matters: the folder is made before the computers start, and on the way out both
  // computers stop before the root is removed.
  TempDir root;
  const std::string folder = madeFolder(root);
  Computer desk{root.path("desk"), folder, "Desk"};
  Computer laptop{root.path("laptop"), folder, "Laptop"};
};

TEST(SyncEngine, ASessionSavedEditedAndDeletedOnOneComputerFollowsOnTheOther) {
  TwoComputers two;
  auto& [root, folder, desk, laptop] = two;

  Session run = desk.save(1000, "write");
  laptop.engine->syncNow();
  EXPECT_EQ(laptop.labels(), Labels{"write"});
  EXPECT_GE(laptop.engine->status().revision, 1);

  // Read back from the laptop's own store, so that the edit carries the laptop's ID for the
  // session; `run.ID` is used with the desk's store alone.
  Session onLaptop = laptop.store->AllSessions().value().at(0);
  onLaptop.Label = "rewrite";
  ASSERT_TRUE(laptop.store->UpdateSession(onLaptop));
  laptop.engine->localChange();
  laptop.engine->syncNow();
  desk.engine->syncNow();
  EXPECT_EQ(desk.labels(), Labels{"rewrite"});

  ASSERT_TRUE(desk.store->DeleteSession(run.ID));
  desk.engine->localChange();
  desk.engine->syncNow();
  laptop.engine->syncNow();
  EXPECT_EQ(laptop.labels(), Labels{});

  const SyncStatus status = laptop.engine->status();
  EXPECT_EQ(status.state, "syncing");
  // The list holds the other computer and not the laptop itself.
  ASSERT_EQ(status.computers.size(), 1u);
  EXPECT_EQ(status.computers[0].name, "Desk");
  EXPECT_EQ(status.computers[0].id, desk.engine->status().deviceId);
  EXPECT_GT(status.lastRead, 0);
  EXPECT_GT(status.lastWrite, 0);
  // Each wrote its own log and nothing else.
  auto logs = listLogs(logDirectory(folder)).value();
  EXPECT_EQ(logs.size(), 2u);
}

TEST(SyncEngine, AFolderThatVanishesPausesSyncAndItResumesWhenItIsBack) {
  TwoComputers two;
  auto& [root, folder, desk, laptop] = two;

  // Renamed, not deleted, so that the logs in it are there again when it comes back.
  std::filesystem::rename(folder, root.path("unmounted"));
  desk.save(1000, "offline");
  EXPECT_EQ(desk.engine->status().state, "paused");
  EXPECT_NE(desk.engine->status().problem.find("not there"), std::string::npos);
  EXPECT_EQ(desk.labels(), Labels{"offline"});
  EXPECT_FALSE(std::filesystem::exists(folder));  // never made again by sync

  std::filesystem::rename(root.path("unmounted"), folder);
  // The desk goes first: it has to write out the session saved offline before the laptop can read
  // it.
  desk.engine->syncNow();
  laptop.engine->syncNow();
  EXPECT_EQ(desk.engine->status().state, "syncing");
  EXPECT_EQ(laptop.labels(), Labels{"offline"});
}

// The data directory copied to a second computer: the same device id writes
// operations this computer never wrote. One of them takes a new id, says
// so once, and both end with every session of both.
TEST(SyncEngine, ACopiedDataDirectoryTakesANewIdentityAndLosesNothing) {
  TempDir root;
  const std::string folder = root.path("Sync");
  std::filesystem::create_directory(folder);
  auto desk = std::make_unique<Computer>(root.path("desk"), folder, "Desk");
  desk->save(1000, "before the copy");
  // Engine and store are shut before the copy, so neither is at work on the directory. It also
  // matters below, where the new Computer opens the same directory before the assignment destroys
  // the old one.
  desk->engine->stop();
  desk->store->Close();
  std::filesystem::copy(root.path("desk"), root.path("copy"), std::filesystem::copy_options::recursive);
  desk = std::make_unique<Computer>(root.path("desk"), folder, "Desk");
  Computer copy(root.path("copy"), folder, "Desk");

  copy.save(2000, "on the copy");
  desk->save(3000, "on the desk");
  // Extra passes in turn, so that whichever computer changes its identity, the other still gets to
  // read what it wrote.
  copy.engine->syncNow();
  desk->engine->syncNow();
  copy.engine->syncNow();

  // Compared as a whole list, so a session that arrived twice under two identities would fail as
  // surely as a lost one.
  const Labels all{"before the copy", "on the copy", "on the desk"};
  EXPECT_EQ(desk->labels(), all);
  EXPECT_EQ(copy.labels(), all);
  EXPECT_NE(desk->engine->status().deviceId, copy.engine->status().deviceId);
  const bool deskMoved = !desk->engine->status().notice.empty();
  const bool copyMoved = !copy.engine->status().notice.empty();
  EXPECT_TRUE(deskMoved || copyMoved);
  EXPECT_EQ(desk->logged.size() + copy.logged.size(), (deskMoved ? 1u : 0u) + (copyMoved ? 1u : 0u));
}

TEST(SyncEngine, BadLinesAreLoggedOncePerFileAndTheRestIsRead) {
  TempDir root;
  const std::string folder = root.path("Sync");
  std::filesystem::create_directories(logDirectory(folder));
  const std::string other(32, 'b');
  const Operation put{.kind = Operation::Kind::put,
                      .uid = std::string(32, 'c'),
                      .clock = 5,
                      .device = other,
                      .session = {.StartedAt = 10, .EndedAt = 70, .DurationSec = 60, .Label = "kept"}};
  testing::writeFile(logDirectory(folder) + "/" + ownLogName(other),
                     encodeHeader({other, std::string(32, '1'), "Other"}) + "garbage\n" + std::string(70'000, 'x') +
                         "\n" + encodeEntry(1, put));
  Computer desk(root.path("desk"), folder, "Desk");
  // The constructor has already made one pass. This second one would add another line to `logged`
  // if the bad lines were reported on every pass; two bad lines in one file still give a single
  // message.
  desk.engine->syncNow();
  EXPECT_EQ(desk.labels(), Labels{"kept"});
  ASSERT_EQ(desk.logged.size(), 1u);
  EXPECT_NE(desk.logged[0].find(ownLogName(other)), std::string::npos);
}

}  // namespace
}  // namespace velmo::sync
