/*
 * Answers command lines that reach the running application. onCommandLine() parses the arguments
 * and handle() picks the action: window calls, help and status are settled at once, while page
 * commands and watchers keep a reference to the caller, which holds the starting process open. A
 * page command ends through PendingCommand, by the page's answer or the deadline. Watchers get
 * their lines from stopwatchChanged() and from a one-second tick.
 */
#include "shell/gtk/commands/command_line.hpp"

#include <memory>
#include <string>

#include "app/app.hpp"
#include "app/language/translation.hpp"
#include "shell/gtk/commands/status_service.hpp"
#include "shell/gtk/main_thread.hpp"

namespace velmo::gtk {
namespace {

// How long a command waits for the page (a first start loads it meanwhile).
constexpr guint kPageReadySeconds = 10;

void fail(GApplicationCommandLine* caller, const std::string& message) {
  g_application_command_line_printerr(caller, "velmo: %s\n", message.c_str());
  g_application_command_line_set_exit_status(caller, 1);
}

// A page command on its way: answered once, by the page or by the deadline.
struct PendingCommand {
  GApplicationCommandLine* caller;  // owned
  App* app;
  CommandQueue::Ticket ticket = 0;
  guint deadline = 0;
  bool answered = false;

  void finish(const std::expected<void, std::string>& done) {
    // The first call gives up the reference to the caller, so a second one must not touch it.
    if (answered) return;
    answered = true;
    // Zero when the deadline itself brought us here: its callback clears the field first, because
    // returning G_SOURCE_REMOVE already ends that source.
    if (deadline != 0) g_source_remove(deadline);
    if (done) {
      const std::string line = statusLine(app->stopwatch()) + "\n";
      g_application_command_line_print(caller, "%s", line.c_str());
    } else {
      fail(caller, done.error());
    }
    // Dropping the last reference lets the starting process exit with the status set so far, so
    // this comes after the output.
    g_object_unref(caller);
  }
};

}  // namespace

CommandLineHandler::CommandLineHandler(GApplication* application, App& app, WindowControl window)
    : application_(application), app_(app), window_(std::move(window)) {
  g_signal_connect(application_, "command-line", G_CALLBACK(&CommandLineHandler::onCommandLine), this);
}

CommandLineHandler::~CommandLineHandler() {
  g_signal_handlers_disconnect_by_data(application_, this);
  // The tick's callback uses this object and its watchers, so it goes before they do.
  if (tick_ != 0) g_source_remove(tick_);
  // Velmo quits: every watcher's stream ends, successfully.
  for (const Watcher& watcher : watchers_) g_object_unref(watcher.caller);
}

int CommandLineHandler::onCommandLine(GApplication*, GApplicationCommandLine* caller, CommandLineHandler* self) {
  int argc = 0;
  char** argv = g_application_command_line_get_arguments(caller, &argc);
  // Skips the program's name; with argc 0 the range is empty instead of starting past its end.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  g_strfreev(argv);
  const auto invocation = parseCommandLine(arguments);
  if (!invocation) {
    // The starting side checks first; this is for callers that bypass it.
    g_application_command_line_printerr(caller, "velmo: %s\n\n%s", invocation.error().c_str(), usageText().c_str());
    return 2;
  }
  return self->handle(*invocation, caller);
}

int CommandLineHandler::handle(const Invocation& invocation, GApplicationCommandLine* caller) {
  switch (invocation.kind) {
    case Invocation::Kind::Open:
    case Invocation::Kind::Show:
      window_.open();
      return 0;
    case Invocation::Kind::Help:
      g_application_command_line_print(caller, "%s", usageText().c_str());
      return 0;
    case Invocation::Kind::Quit:
      window_.quit();
      return 0;
    case Invocation::Kind::Status:
      printStatus(caller, invocation.json);
      // The value returned becomes the caller's exit status, so a plain 0 would hide the 1 that
      // fail() sets when the status cannot be given.
      return g_application_command_line_get_exit_status(caller);
    case Invocation::Kind::Watch:
      addWatcher(caller, invocation.json);
      return 0;
    case Invocation::Kind::PageCommand:
      runPageCommand(invocation.command, caller);
      // This 0 is provisional: the caller is still held, and finish() can set 1 later.
      return 0;
  }
  return 0;
}

void CommandLineHandler::runPageCommand(PageCommand command, GApplicationCommandLine* caller) {
  window_.ensure();
  auto* pending = new PendingCommand{.caller = G_APPLICATION_COMMAND_LINE(g_object_ref(caller)), .app = &app_};
  // Shared by the page's answer and the deadline: whichever comes first
  // answers, and the page's answer (always given, even at quitting) frees it.
  pending->ticket = app_.runCommand(command, [pending](std::expected<void, std::string> done) {
    // Finishing on the main thread, where the deadline also runs, keeps the two from overlapping.
    // Being queued, it also leaves `pending` alive while the ticket and deadline are still being
    // stored below.
    postToMainThread([pending, done] {
      pending->finish(done);
      delete pending;
    });
  });
  pending->deadline = g_timeout_add_seconds(
      kPageReadySeconds,
      +[](gpointer data) -> gboolean {
        auto* waiting = static_cast<PendingCommand*>(data);
        waiting->deadline = 0;
        // A withdrawn command gets no answer from the page, so it is answered and freed here. One
        // that can no longer be withdrawn waits on without a deadline, and its answer frees it.
        if (waiting->app->withdrawCommand(waiting->ticket)) {
          waiting->finish(std::unexpected(std::string(
              translated("Velmo's page was not ready within 10 seconds; the command was not applied"))));
          delete waiting;
        }
        return G_SOURCE_REMOVE;
      },
      pending);
}

void CommandLineHandler::printStatus(GApplicationCommandLine* caller, bool json) {
  const auto answer = statusAnswer(app_, json);
  if (!answer) {
    fail(caller, answer.error());
    return;
  }
  g_application_command_line_print(caller, "%s\n", answer->c_str());
}

void CommandLineHandler::addWatcher(GApplicationCommandLine* caller, bool json) {
  // The reference keeps the caller's stream open after handle() has returned.
  watchers_.push_back({G_APPLICATION_COMMAND_LINE(g_object_ref(caller)), json});
  printStatus(caller, json);
  updateTicking();
}

void CommandLineHandler::stopwatchChanged() {
  for (const Watcher& watcher : watchers_) printStatus(watcher.caller, watcher.json);
  updateTicking();
}

void CommandLineHandler::updateTicking() {
  const bool wanted = !watchers_.empty() && app_.stopwatch().state == StopwatchState::Running;
  // Leaves a tick that already matches alone. With the stopwatch running, the first watcher finds
  // tick_ at 0 and starts one; a second finds it set and returns here, so there are never two.
  if (wanted == (tick_ != 0)) return;
  if (!wanted) {
    g_source_remove(tick_);
    tick_ = 0;
    return;
  }
  tick_ = g_timeout_add(
      1000,
      +[](gpointer data) -> gboolean {
        auto* self = static_cast<CommandLineHandler*>(data);
        for (const Watcher& watcher : self->watchers_) self->printStatus(watcher.caller, watcher.json);
        return G_SOURCE_CONTINUE;
      },
      this);
}

}  // namespace velmo::gtk
