/*
 * Keeps the sync state as one JSON object in a file. Loading is all or nothing: unless each field
 * can be read and the device id is well formed, the caller gets a fresh state with a new random id
 * rather than a partly filled one. Loading writes nothing, so a new id lasts beyond this run only
 * once the state is saved. Saving writes the same keys that loading requires, so a field added to
 * one must be added to the other.
 */
#include "sync/sync_state.hpp"

#include <nlohmann/json.hpp>

#include "app/files/file_io.hpp"
#include "sync/identity.hpp"
#include "sync/log_line.hpp"

namespace velmo::sync {
namespace {

using nlohmann::json;

constexpr std::int64_t maxStateBytes = 16 * 1024 * 1024;

SyncState fresh() {
  SyncState state;
  state.device = randomIdentity();
  return state;
}

}  // namespace

SyncState loadSyncState(const std::string& path) {
  auto text = readRegularFile(path, maxStateBytes);
  if (!text) return fresh();
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // falls to the next check.
  const json doc = json::parse(*text, nullptr, false);
  if (!doc.is_object()) return fresh();
  try {
    SyncState state;
    state.device = doc.at("device").get<std::string>();
    // A damaged id would otherwise be carried on as this computer's own.
    if (!isIdentity(state.device)) return fresh();
    state.folder = doc.at("folder").get<std::string>();
    state.generation = doc.at("generation").get<std::string>();
    state.seq = doc.at("seq").get<std::int64_t>();
    state.lastChecksum = doc.at("lastChecksum").get<std::uint32_t>();
    state.published = doc.at("published").get<std::int64_t>();
    state.ownBytes = doc.at("ownBytes").get<std::uint64_t>();
    state.ownLines = doc.at("ownLines").get<std::int64_t>();
    state.liveLines = doc.at("liveLines").get<std::int64_t>();
    // `at` throws on a missing key and `get` on a wrong type; both land in the catch below, which
    // drops the positions gathered so far.
    for (const auto& [name, position] : doc.at("positions").items()) {
      state.positions[name] = {position.at("generation").get<std::string>(),
                               position.at("offset").get<std::uint64_t>()};
    }
    return state;
  } catch (const json::exception&) {
    return fresh();
  }
}

std::expected<void, std::string> saveSyncState(const std::string& path, const SyncState& state) {
  json positions = json::object();
  for (const auto& [name, position] : state.positions) {
    positions[name] = {{"generation", position.generation}, {"offset", position.offset}};
  }
  const json doc = {{"device", state.device},         {"folder", state.folder},
                    {"generation", state.generation}, {"seq", state.seq},
                    {"lastChecksum", state.lastChecksum}, {"published", state.published},
                    {"ownBytes", state.ownBytes},     {"ownLines", state.ownLines},
                    {"liveLines", state.liveLines},   {"positions", positions}};
  // File names come from the folder, and may not be UTF-8: replaced, not thrown.
  return replaceFile(path, doc.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace velmo::sync
