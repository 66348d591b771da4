/*
 * Turns result records into the compact JSON text the page receives. Composite records become an
 * ordered_json value, built in place or by a toJson overload, and go through dump, which fixes the
 * text format for all of them. Lists pass through encodeList, which picks the toJson overload for
 * its element type. Booleans, integers and the settings object are written as text directly.
 * ordered_json keeps keys in the order they are written here, so moving a pair changes the output.
 */
#include "bridge/results.hpp"

#include <nlohmann/json.hpp>

#include "app/formats/session_json.hpp"

namespace velmo::results {
namespace {

using nlohmann::ordered_json;

// File names and stored texts are not always valid UTF-8; such bytes become
// U+FFFD instead of making the whole answer fail.
std::string dump(const ordered_json& value) { return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

// nlohmann/json reads a braced list as an object when each element is a pair starting with a
// string, so this gives {"date":...,"seconds":...}. An element of another shape would turn the
// whole list into an array.
ordered_json toJson(const DayTotal& total) { return {{"date", total.Date}, {"seconds", total.Seconds}}; }
// The keys of a session are chosen by sessionJson, so a change there also changes what the page
// gets, both for one session and for lists.
ordered_json toJson(const Session& session) { return sessionJson(session); }
ordered_json toJson(const LabelTotal& total) {
  return {{"label", total.Label}, {"seconds", total.Seconds}, {"sessions", total.Sessions}};
}
// Lets encodeList serve plain strings the same way as records.
ordered_json toJson(const std::string& text) { return text; }
ordered_json toJson(const Wallpaper& wallpaper) { return {{"name", wallpaper.Name}, {"url", wallpaper.URL}}; }

// Needs a toJson overload for T declared above.
template <class T>
std::string encodeList(const std::vector<T>& items) {
  // Made an array explicitly: a default-constructed value is null, and an empty list would then
  // come out as null instead of [].
  auto list = ordered_json::array();
  for (const T& item : items) list.push_back(toJson(item));
  return dump(list);
}

}  // namespace

// dump adds the quotes and escapes, so the text a"b becomes "a\"b" and an empty text becomes "".
std::string encode(const std::string& text) { return dump(text); }

std::string encode(bool value) { return value ? "true" : "false"; }

// Decimal digits with an optional minus sign are already valid JSON, so no JSON value is built.
std::string encode(std::int64_t value) { return std::to_string(value); }

std::string encode(const IdleStretch& stretch) {
  return dump({{"startedAt", stretch.StartedAt}, {"lengthMs", stretch.LengthMs}});
}

std::string encode(const Session& session) { return dump(toJson(session)); }

std::string encode(const std::vector<DayTotal>& totals) { return encodeList(totals); }

std::string encode(const Summary& summary) {
  return dump({{"todaySec", summary.TodaySec},
               {"weekSec", summary.WeekSec},
               {"monthSec", summary.MonthSec},
               {"totalSec", summary.TotalSec},
               {"sessions", summary.Sessions},
               {"streakDay", summary.StreakDay}});
}

// Assembled by hand because the values are JSON texts already: dumping them as strings would quote
// them a second time. Only the keys go through dump. A key theme holding the text "dark", quotes
// included, gives {"theme":"dark"}, and no settings at all give {}.
std::string encode(const Settings& settings) {
  std::string object = "{";
  for (const auto& [key, value] : settings) {
    // The opening brace alone has size 1, so the first pair gets no comma before it.
    if (object.size() > 1) object += ',';
    object += dump(key);
    object += ':';
    object += value;
  }
  return object + "}";
}

std::string encode(const Wallpaper& wallpaper) { return dump(toJson(wallpaper)); }

std::string encode(const std::vector<Wallpaper>& wallpapers) { return encodeList(wallpapers); }

std::string encode(const std::vector<Session>& sessions) { return encodeList(sessions); }

std::string encode(const std::vector<LabelTotal>& totals) { return encodeList(totals); }

std::string encode(const std::vector<std::string>& texts) { return encodeList(texts); }

std::string encode(const ExportedFile& file) { return dump({{"path", file.Path}, {"count", file.Count}}); }

std::string encode(const ImportCounts& counts) {
  return dump({{"added", counts.Added}, {"skipped", counts.Skipped}});
}

// The labels are collected into an array first, so a report without any still carries "labels":[].
std::string encode(const Report& report) {
  auto labels = ordered_json::array();
  for (const LabelTotal& total : report.Labels) labels.push_back(toJson(total));
  return dump({{"totalSec", report.TotalSec},
               {"sessions", report.Sessions},
               {"days", report.Days},
               {"dailyAverageSec", report.DailyAverageSec},
               {"goalDays", report.GoalDays},
               {"labels", labels}});
}

std::string encode(const RecoveryReport& report) {
  return dump({{"damagedFile", report.DamagedFile}, {"restoredBackup", report.RestoredBackup}});
}

std::string encode(const sync::SyncStatus& status) {
  auto computers = ordered_json::array();
  for (const sync::PeerComputer& peer : status.computers) {
    // With three pairs in the braces push_back appends one object per computer.
    computers.push_back({{"id", peer.id}, {"name", peer.name}, {"lastActivity", peer.lastActivity}});
  }
  return dump({{"folder", status.folder},
               {"deviceId", status.deviceId},
               {"deviceName", status.deviceName},
               {"state", status.state},
               {"problem", status.problem},
               {"notice", status.notice},
               {"lastWrite", status.lastWrite},
               {"lastRead", status.lastRead},
               {"revision", status.revision},
               {"computers", computers}});
}

std::string encode(const ShortcutStatus& status) {
  return dump({{"accelerator", status.accelerator}, {"state", status.state}, {"message", status.message}});
}

}  // namespace velmo::results
