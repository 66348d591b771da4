#include "bridge/results.hpp"

#include <nlohmann/json.hpp>

namespace velmo::results {
namespace {

using nlohmann::ordered_json;

// File names and stored texts are not always valid UTF-8; such bytes become
// U+FFFD instead of making the whole answer fail.
std::string dump(const ordered_json& value) { return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

ordered_json toJson(const DayTotal& total) { return {{"date", total.Date}, {"seconds", total.Seconds}}; }

ordered_json toJson(const Wallpaper& wallpaper) { return {{"name", wallpaper.Name}, {"url", wallpaper.URL}}; }

template <class T>
std::string encodeList(const std::vector<T>& items) {
  auto list = ordered_json::array();
  for (const T& item : items) list.push_back(toJson(item));
  return dump(list);
}

}  // namespace

std::string encode(const std::string& text) { return dump(text); }

std::string encode(const Session& session) {
  return dump({{"id", session.ID},
               {"startedAt", session.StartedAt},
               {"endedAt", session.EndedAt},
               {"durationSec", session.DurationSec},
               {"plannedSec", session.PlannedSec},
               {"label", session.Label},
               {"completed", session.Completed}});
}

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

std::string encode(const Wallpaper& wallpaper) { return dump(toJson(wallpaper)); }

std::string encode(const std::vector<Wallpaper>& wallpapers) { return encodeList(wallpapers); }

}  // namespace velmo::results
