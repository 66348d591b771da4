#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/desktop/shortcut_status.hpp"
#include "app/coach/idle_watch.hpp"
#include "app/formats/exported_file.hpp"
#include "app/lifecycle/recovery.hpp"
#include "app/pictures/wallpaper.hpp"
#include "store/records.hpp"
#include "sync/sync_engine.hpp"

// JSON texts of the results the page receives. Record keys come in a fixed
// order and lists are always arrays, empty when there is nothing.
namespace velmo::results {

std::string encode(const std::string& text);
std::string encode(bool value);
std::string encode(std::int64_t value);
std::string encode(const IdleStretch& stretch);
std::string encode(const Session& session);
std::string encode(const std::vector<DayTotal>& totals);
std::string encode(const Summary& summary);
// Each stored value must already be a JSON text; it is embedded as it is.
std::string encode(const Settings& settings);
std::string encode(const Wallpaper& wallpaper);
std::string encode(const std::vector<Wallpaper>& wallpapers);
std::string encode(const std::vector<Session>& sessions);
std::string encode(const std::vector<LabelTotal>& totals);
std::string encode(const std::vector<std::string>& texts);
std::string encode(const ExportedFile& file);
std::string encode(const ImportCounts& counts);
std::string encode(const Report& report);
std::string encode(const RecoveryReport& report);
std::string encode(const sync::SyncStatus& status);
std::string encode(const ShortcutStatus& status);

// null when there is no value.
template <class T>
std::string encode(const std::optional<T>& value) {
  return value ? encode(*value) : "null";
}

}  // namespace velmo::results
