/*
 * Runs App methods by name, with arguments given as a JSON array, and returns the result as JSON
 * text or an error text. Bridge::call() finds the name in a static table, parses the arguments and
 * passes them to the entry's handler, which route() or bindAction() made from a member pointer.
 * methodNames() and runsInOrder() read the same table, so making a method callable means adding
 * one entry there.
 */
#include "bridge/bridge.hpp"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/app.hpp"
#include "bridge/arguments.hpp"
#include "bridge/results.hpp"

namespace velmo {
namespace {

using nlohmann::json;
using Answer = std::expected<std::string, std::string>;
using Handler = std::function<Answer(App&, const json&)>;

// The overload is picked at compile time from what the App method returns. These two serve plain
// results that carry no error; the ones below pass an error on or encode the value.
Answer answer(const std::string& text) { return results::encode(text); }
Answer answer(std::int64_t value) { return results::encode(value); }

// A void success has no value to encode, so the answer is the JSON text null.
Answer answer(const std::expected<void, std::string>& result) {
  if (!result) return std::unexpected(result.error());
  return "null";
}

template <class T>
Answer answer(const std::expected<T, std::string>& result) {
  if (!result) return std::unexpected(result.error());
  return results::encode(*result);
}

// Decodes the parameters, then runs the method and encodes what it returns.
template <class... Params, class Method>
Handler route(Method method) {
  // Params are the value types to decode into, in the method's order, and are written out in the
  // table: SetDeviceName takes a const std::string& but is routed with std::string. If decoding
  // fails, the method does not run, and the text reads like "error parsing arguments: argument 1:
  // expected a string, got a number".
  return [method](App& app, const json& list) -> Answer {
    auto decoded = arguments::decodeList<Params...>(list);
    if (!decoded) return std::unexpected("error parsing arguments: " + decoded.error());
    return std::apply([&](const Params&... params) { return answer(std::invoke(method, app, params...)); }, *decoded);
  };
}

// Window methods return nothing and always succeed.
template <class Method>
Handler bindAction(Method method) {
  return [method](App& app, const json& list) -> Answer {
    // An action takes no arguments, so [1] is refused with "expected 0 arguments, got 1" before
    // the window is touched.
    if (auto counted = arguments::expectCount(list, 0); !counted) {
      return std::unexpected("error parsing arguments: " + counted.error());
    }
    std::invoke(method, app);
    return "null";
  };
}

// One callable method. The name is matched exactly, letter case included. inOrder is only
// reported, through runsInOrder(); call() does not look at it, so keeping the order is up to
// whoever makes the calls. An entry that leaves it out gets false.
struct Method {
  std::string name;
  Handler handler;
  // Drives the window or a dialog: runs after the calls of its kind that
  // came before it, never beside them.
  bool inOrder = false;
};

const std::vector<Method>& methods() {
  // Built on first use, which C++ guards against concurrent callers, and const from then on.
  // Pointers into it therefore stay valid while the program runs, which find() relies on.
  static const std::vector<Method> table = {
      {"GetVersion", route<>(&App::GetVersion)},
      {"SaveSession", route<Session>(&App::SaveSession)},
      {"GetSummary", route<>(&App::GetSummary)},
      {"GetContributions", route<int>(&App::GetContributions)},
      {"GetDailyTotals", route<std::int64_t, std::int64_t>(&App::GetDailyTotals)},
      {"GetSettings", route<>(&App::GetSettings)},
      {"SetSetting", route<std::string, std::string>(&App::SetSetting)},
      {"ImportWallpaper", route<>(&App::ImportWallpaper), true},
      {"ListWallpapers", route<>(&App::ListWallpapers)},
      {"EnterMiniWindow", bindAction(&App::EnterMiniWindow), true},
      {"ExitMiniWindow", bindAction(&App::ExitMiniWindow), true},
      {"ListSessions", route<std::int64_t, std::int64_t, int>(&App::ListSessions)},
      {"ListSessionsWithLabel", route<std::string, std::int64_t, std::int64_t, int>(&App::ListSessionsWithLabel)},
      {"GetReport", route<std::int64_t, std::int64_t, std::int64_t>(&App::GetReport)},
      {"UpdateSession", route<Session>(&App::UpdateSession)},
      {"DeleteSession", route<std::int64_t>(&App::DeleteSession)},
      {"RestoreSession", route<Session>(&App::RestoreSession)},
      {"GetLabelTotals", route<std::int64_t, std::int64_t>(&App::GetLabelTotals)},
      {"GetRecentLabels", route<int>(&App::GetRecentLabels)},
      {"ExportSessions", route<std::string>(&App::ExportSessions), true},
      {"ImportSessions", route<>(&App::ImportSessions), true},
      {"GetRecoveryReport", route<>(&App::GetRecoveryReport)},
      {"GetSyncStatus", route<>(&App::GetSyncStatus)},
      {"ChooseSyncFolder", route<>(&App::ChooseSyncFolder), true},
      {"StopSync", route<>(&App::StopSync)},
      {"SetDeviceName", route<std::string>(&App::SetDeviceName)},
      {"ReportStopwatch", route<std::string>(&App::ReportStopwatch)},
      {"GetGlobalShortcut", route<>(&App::GetGlobalShortcut)},
      {"SetGlobalShortcut", route<std::string>(&App::SetGlobalShortcut), true},
      {"GetMinuteMs", route<>(&App::GetMinuteMs)},
      {"Notify", route<std::string, std::string, std::string, std::vector<std::string>>(&App::Notify)},
      {"WatchIdle", route<int, std::int64_t>(&App::WatchIdle)},
      {"TakeIdleStretch", route<>(&App::TakeIdleStretch)},
  };
  return table;
}

// Returns a pointer into the static table, or nullptr for an unknown name; the caller doesn't own
// it.
const Method* find(std::string_view name) {
  const auto& table = methods();
  const auto found = std::ranges::find(table, name, &Method::name);
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

// Only the reference is kept, so the App must outlive the Bridge.
Bridge::Bridge(App& app) : app_(app) {}

std::expected<std::string, std::string> Bridge::call(std::string_view method, std::string_view argsJson) const {
  // Exceptions from parsing, the method or the encoding end here as error texts, so a caller has
  // only the returned value to check.
  try {
    const Method* found = find(method);
    if (found == nullptr) return std::unexpected("unknown method: " + std::string(method));

    // Parsed without exceptions; broken text gives a discarded value. Empty text is not valid JSON
    // either, so a call without arguments must send [].
    const json list = json::parse(argsJson, nullptr, false);
    if (list.is_discarded()) return std::unexpected("error parsing arguments: the arguments are not valid JSON");
    // Handlers count and index the list, so it must be an array by then. Without this check, null
    // would have size 0 and pass for an empty argument list.
    if (!list.is_array()) return std::unexpected("error parsing arguments: the arguments are not a JSON array");
    return found->handler(app_, list);
  } catch (const std::exception& error) {
    return std::unexpected(std::string("internal error: ") + error.what());
  } catch (...) {
    return std::unexpected("internal error");
  }
}

const std::vector<std::string>& Bridge::methodNames() {
  // Copied once, in table order; later calls return the same vector.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Method& entry : methods()) all.push_back(entry.name);
    return all;
  }();
  return names;
}

bool Bridge::runsInOrder(std::string_view method) {
  const Method* found = find(method);
  // An unknown name answers false here; the error for it comes from call().
  return found != nullptr && found->inOrder;
}

}  // namespace velmo
