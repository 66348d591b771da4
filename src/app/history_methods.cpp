/*
 * Answers the calls about the session history: each method checks what it must of its arguments
 * and then passes the work to the store, reads through withStore and changes through writeStore. A
 * refused argument returns its message before the store is reached. Editing and restoring share
 * checkEdited but treat the session's start and end differently.
 */
#include <ctime>

#include "app/app.hpp"
#include "app/formats/session_rules.hpp"
#include "store/store.hpp"

namespace velmo {
namespace {

// The messages below spell out both limits, so a new value here must be changed there too.
constexpr int maxPageSize = 1000;
constexpr int maxRecentLabels = 100;

// What an edit and an undo both check; the stored row is not consulted.
std::expected<void, std::string> checkEdited(const Session& s) {
  if (auto duration = checkDuration(s.DurationSec); !duration) return duration;
  return checkLabel(s.Label);
}

}  // namespace

std::expected<std::vector<Session>, std::string> App::ListSessions(std::int64_t from, std::int64_t to,
                                                                   int limit) {
  // Zero and negative limits are refused here and never reach the store.
  if (limit < 1 || limit > maxPageSize) return std::unexpected("the limit must be between 1 and 1000");
  return withStore([&](Store& store) { return store.ListSessions(from, to, limit); });
}

std::expected<std::vector<Session>, std::string> App::ListSessionsWithLabel(const std::string& label,
                                                                            std::int64_t from, std::int64_t to,
                                                                            int limit) {
  if (limit < 1 || limit > maxPageSize) return std::unexpected("the limit must be between 1 and 1000");
  return withStore([&](Store& store) { return store.ListSessionsWithLabel(label, from, to, limit); });
}

std::expected<Session, std::string> App::UpdateSession(const Session& s) {
  if (auto checked = checkEdited(s); !checked) return std::unexpected(checked.error());
  // Must come before the addition below, which relies on it to stay in range.
  if (s.StartedAt > static_cast<std::int64_t>(std::time(nullptr))) {
    return std::unexpected("the start must not be in the future");
  }
  // The start is not in the future and the duration at most a day: no overflow.
  Session edited = s;
  // The end given by the caller is overwritten: a start of 1000 with a duration of 60 ends at
  // 1060, whatever s.EndedAt held.
  edited.EndedAt = s.StartedAt + s.DurationSec;
  return writeStore([&](Store& store) { return store.UpdateSession(edited); });
}

std::expected<Session, std::string> App::DeleteSession(std::int64_t id) {
  // The id is not checked here; the store's result, error included, is the answer.
  return writeStore([&](Store& store) { return store.DeleteSession(id); });
}

std::expected<Session, std::string> App::RestoreSession(const Session& s) {
  // No check of the start against the clock: the session was stored before.
  if (auto checked = checkEdited(s); !checked) return std::unexpected(checked.error());
  // The session is passed on as given, its end included; unlike in UpdateSession, nothing is
  // recomputed.
  return writeStore([&](Store& store) { return store.RestoreSession(s); });
}

std::expected<std::vector<LabelTotal>, std::string> App::GetLabelTotals(std::int64_t from, std::int64_t to) {
  // The range goes to the store unchecked, as it does in the two list methods.
  return withStore([&](Store& store) { return store.GetLabelTotals(from, to); });
}

std::expected<std::vector<std::string>, std::string> App::GetRecentLabels(int limit) {
  if (limit < 1 || limit > maxRecentLabels) return std::unexpected("the limit must be between 1 and 100");
  return withStore([&](Store& store) { return store.GetRecentLabels(limit); });
}

}  // namespace velmo
