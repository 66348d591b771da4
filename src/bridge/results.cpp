#include "bridge/results.hpp"

#include <nlohmann/json.hpp>

#include "app/large_buffer.hpp"
#include "app/formats/session_json.hpp"

namespace velmo::results {
namespace {

using nlohmann::ordered_json;

// File names and stored texts are not always valid UTF-8; such bytes become
// U+FFFD instead of making the whole answer fail.
std::string dump(const ordered_json& value) { return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

ordered_json toJson(const DayTotal& total) { return {{"date", total.Date}, {"seconds", total.Seconds}}; }
ordered_json toJson(const Session& session) { return sessionJson(session); }
ordered_json toJson(const LabelTotal& total) {
  return {{"label", total.Label}, {"seconds", total.Seconds}, {"sessions", total.Sessions}};
}
ordered_json toJson(const std::string& text) { return text; }

// {"name":...,"url":...} appended to `out`. A list of large pictures is a
// hundred megabytes, nearly all of it URLs: they are copied once, as they
// are. Every URL is one dataURL() wrote ("data:", a MIME type of its table,
// ";base64," and Base64), in which no character needs escaping.
void appendWallpaper(std::string& out, const Wallpaper& wallpaper) {
  out += R"({"name":)";
  out += dump(wallpaper.Name);
  out += R"(,"url":")";
  out += wallpaper.URL;
  out += R"("})";
}

template <class T>
std::string encodeList(const std::vector<T>& items) {
  auto list = ordered_json::array();
  for (const T& item : items) list.push_back(toJson(item));
  return dump(list);
}

}  // namespace

std::string encode(const std::string& text) { return dump(text); }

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

std::string encode(const Settings& settings) {
  std::string object = "{";
  for (const auto& [key, value] : settings) {
    if (object.size() > 1) object += ',';
    object += dump(key);
    object += ':';
    object += value;
  }
  return object + "}";
}

std::string encode(const Wallpaper& wallpaper) {
  std::string object;
  appendWallpaper(object, wallpaper);
  return object;
}

std::string encode(std::vector<Wallpaper> wallpapers) {
  std::size_t size = 2;
  for (const Wallpaper& wallpaper : wallpapers) size += wallpaper.Name.size() * 6 + wallpaper.URL.size() + 24;
  std::string list;
  reserveLarge(list, size);  // the URLs are most of it: one buffer, no regrowth
  list += '[';
  for (Wallpaper& wallpaper : wallpapers) {
    if (list.size() > 1) list += ',';
    appendWallpaper(list, wallpaper);
    // Freed once copied: the list and the URLs are never both whole in memory.
    std::string().swap(wallpaper.URL);
  }
  list += ']';
  return list;
}

std::string encode(const std::vector<Session>& sessions) { return encodeList(sessions); }

std::string encode(const std::vector<LabelTotal>& totals) { return encodeList(totals); }

std::string encode(const std::vector<std::string>& texts) { return encodeList(texts); }

std::string encode(const ExportedFile& file) { return dump({{"path", file.Path}, {"count", file.Count}}); }

std::string encode(const ImportCounts& counts) {
  return dump({{"added", counts.Added}, {"skipped", counts.Skipped}});
}

std::string encode(const RecoveryReport& report) {
  return dump({{"damagedFile", report.DamagedFile}, {"restoredBackup", report.RestoredBackup}});
}

std::string encode(const ShortcutStatus& status) {
  return dump({{"accelerator", status.accelerator}, {"state", status.state}, {"message", status.message}});
}

}  // namespace velmo::results
