/*
 * Writes the stored sessions to a file the user picks, or reads sessions from one, as CSV or JSON.
 * Both methods work inside a store wrapper, ask the port for a path and answer nullopt, not an
 * error, when the path comes back empty. An import reads and parses the whole file before it hands
 * anything to the store, so a file that fails either step adds no sessions.
 */
#include <cctype>
#include <ctime>

#include "app/app.hpp"
#include "app/files/file_io.hpp"
#include "app/formats/session_csv.hpp"
#include "app/formats/session_json.hpp"
#include "app/language/translation.hpp"
#include "app/port.hpp"
#include "store/local_time.hpp"
#include "store/store.hpp"

// Sessions to and from files the user picks.
namespace velmo {
namespace {

// Far more than a lifetime of sessions (some 600,000 as CSV), and little
// enough to read into memory whole.
constexpr std::int64_t maxImportBytes = std::int64_t{64} * 1024 * 1024;

bool endsWithJson(std::string_view path) {
  // Without this check, size() - 5 would wrap around for a short path and substr() would throw.
  if (path.size() < 5) return false;
  std::string extension(path.substr(path.size() - 5));
  // Bytes of UTF-8 text can be negative as char, and tolower() is undefined for those, hence the
  // cast to unsigned char.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".json";
}

// JSON when the name says so or the text opens an array; CSV otherwise,
// whose header starts with a letter.
bool looksLikeJson(std::string_view path, std::string_view text) {
  if (endsWithJson(path)) return true;
  // A blank or empty text finds no character here and counts as CSV, unless the name has already
  // decided for JSON.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '[';
}

}  // namespace

std::expected<std::optional<ExportedFile>, std::string> App::ExportSessions(const std::string& format) {
  // Matched exactly, so "CSV" is refused; the text goes on to become the file's extension and the
  // dialog's filter.
  if (format != "csv" && format != "json") return std::unexpected("the format must be \"csv\" or \"json\"");
  const bool csv = format == "csv";
  return withStore([&](Store& store) -> std::expected<std::optional<ExportedFile>, std::string> {
    const std::string today = localDateKey(static_cast<std::int64_t>(std::time(nullptr)));
    auto chosen =
        port->saveFile({translated("Export sessions"),
                        "velmo-sessions-" + today + "." + format,
                        {{csv ? translated("CSV files") : translated("JSON files"), "*." + format}}});
    if (!chosen) return std::unexpected(chosen.error());
    if (chosen->empty()) return std::nullopt;
    // Loaded only once a path is chosen, so a dismissed dialog costs no query.
    auto sessions = store.AllSessions();
    if (!sessions) return std::unexpected(sessions.error());
    if (auto written = replaceFile(*chosen, csv ? writeSessionsCsv(*sessions) : writeSessionsJson(*sessions));
        !written) {
      return std::unexpected(written.error());
    }
    return ExportedFile{*chosen, static_cast<std::int64_t>(sessions->size())};
  });
}

std::expected<std::optional<ImportCounts>, std::string> App::ImportSessions() {
  return writeStore([&](Store& store) -> std::expected<std::optional<ImportCounts>, std::string> {
    auto chosen = port->openFile(
        {translated("Import sessions"), {{translated("Sessions (CSV or JSON)"), "*.csv;*.json"}}});
    if (!chosen) return std::unexpected(chosen.error());
    if (chosen->empty()) return std::nullopt;
    auto text = readRegularFile(*chosen, maxImportBytes);
    if (!text) return std::unexpected(text.error().text);
    auto sessions = looksLikeJson(*chosen, *text) ? readSessionsJson(*text) : readSessionsCsv(*text);
    if (!sessions) return std::unexpected(sessions.error());
    return store.ImportSessions(*sessions);
  });
}

}  // namespace velmo
