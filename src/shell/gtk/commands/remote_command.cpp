#include "shell/gtk/commands/remote_command.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/desktop/bus_names.hpp"
#include "app/desktop/status_text.hpp"
#include "app/language/translation.hpp"
#include "launcher/program_path.hpp"

namespace velmo::gtk {
namespace {

constexpr gint64 kStartBoundUs = 10 * G_USEC_PER_SEC;
constexpr guint kPollMs = 25;

bool isRunning(GDBusConnection* bus) {
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner",
                                                g_variant_new("(s)", kApplicationId), G_VARIANT_TYPE("(b)"),
                                                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (reply == nullptr) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

// Starts Velmo as a process of its own (not a child that dies with this
// one), with nothing of this one's output: a caller reading this command's
// output must see it end when the command does.
bool startVelmo(std::string& error) {
  const std::string program = programPath("velmo-window");
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  GError* spawnError = nullptr;
  const gboolean spawned = g_spawn_async(
      nullptr, argv, nullptr, GSpawnFlags(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
      +[](gpointer) { setsid(); }, nullptr, nullptr, &spawnError);
  if (!spawned) {
    error = filledIn(translated("cannot start Velmo: {}"), {spawnError->message});
    g_error_free(spawnError);
  }
  return spawned;
}

bool waitUntilRunning(GDBusConnection* bus) {
  const gint64 deadline = g_get_monotonic_time() + kStartBoundUs;
  while (!isRunning(bus)) {
    if (g_get_monotonic_time() > deadline) return false;
    g_usleep(kPollMs * 1000);
  }
  return true;
}

// A status query as one call of the running Velmo's status method: its exit
// status, or nothing when that Velmo does not answer the method (still
// registering it, or a Velmo from before it) and the command line is to be
// handed over instead.
std::optional<int> askStatus(GDBusConnection* bus, bool json) {
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(bus, kApplicationId, kApplicationObjectPath, kStatusInterface,
                                  kStatusMethod, g_variant_new("(b)", json), G_VARIANT_TYPE("(s)"),
                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, &error);
  if (reply != nullptr) {
    const char* text = nullptr;
    g_variant_get(reply, "(&s)", &text);
    std::puts(text);
    g_variant_unref(reply);
    return 0;
  }
  std::optional<int> status;
  if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN)) {
    std::puts(json ? kNotRunningJson : kNotRunningLine);
    status = 3;
  } else if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_FAILED)) {
    g_dbus_error_strip_remote_error(error);
    std::fprintf(stderr, "velmo: %s\n", error->message);
    status = 1;
  }
  g_error_free(error);
  return status;
}

}  // namespace

int runRemoteCommand(const Invocation& invocation, int argc, char** argv) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    const std::string text =
        filledIn(translated("there is no session bus to reach Velmo through ({}); commands "
                            "need one, a plain `velmo` opens a window without"),
                 {error->message});
    std::fprintf(stderr, "velmo: %s\n", text.c_str());
    g_error_free(error);
    return 1;
  }
  if (invocation.kind == Invocation::Kind::Status) {
    if (const auto status = askStatus(bus, invocation.json)) {
      g_object_unref(bus);
      return *status;
    }
  }
  if (!isRunning(bus)) {
    const bool query = invocation.kind == Invocation::Kind::Status ||
                       invocation.kind == Invocation::Kind::Watch ||
                       invocation.kind == Invocation::Kind::Quit;
    if (query) {
      std::puts(invocation.json ? kNotRunningJson : kNotRunningLine);
      g_object_unref(bus);
      return 3;
    }
    std::string startError;
    if (!startVelmo(startError) || !waitUntilRunning(bus)) {
      std::fprintf(
          stderr, "velmo: %s\n",
          startError.empty() ? translated("Velmo did not start within 10 seconds") : startError.c_str());
      g_object_unref(bus);
      return 1;
    }
  }

  // A stream reader (--watch under a panel) needs each line as it comes.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  GApplication* application = g_application_new(kApplicationId, G_APPLICATION_HANDLES_COMMAND_LINE);
  // Runs only when Velmo quit between the check above and the hand-over.
  g_signal_connect(application, "command-line",
                   G_CALLBACK(+[](GApplication*, GApplicationCommandLine*) -> int {
                     std::fprintf(stderr, "velmo: %s\n", translated("Velmo quit before it could answer"));
                     return 1;
                   }),
                   nullptr);
  const int status = g_application_run(application, argc, argv);
  g_object_unref(application);
  // Held until here: the application reuses this connection instead of
  // making and authenticating a second one.
  g_object_unref(bus);
  return status;
}

}  // namespace velmo::gtk
