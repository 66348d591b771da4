/*
 * Serves status queries on the session bus. The constructor exports one object described by
 * generated XML; each call to it reaches onMethodCall, which has statusAnswer build the text and
 * sends that back, or an error. The App's address travels as the registration's user data, so the
 * app has to outlive the service.
 */
#include "shell/gtk/commands/status_service.hpp"

#include <cstdio>
#include <string>

#include "app/app.hpp"
#include "app/desktop/bus_names.hpp"
#include "app/desktop/status_text.hpp"

namespace velmo::gtk {
namespace {

// Named from the constants `velmo` calls, so the two never drift apart.
std::string introspection() {
  return std::string("<node><interface name='") + kStatusInterface + "'><method name='" + kStatusMethod +
         "'><arg type='b' name='json' direction='in'/><arg type='s' name='text' direction='out'/></method>"
         "</interface></node>";
}

void onMethodCall(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                  GDBusMethodInvocation* invocation, gpointer data) {
  gboolean json = FALSE;
  g_variant_get(parameters, "(b)", &json);
  const auto answer = statusAnswer(*static_cast<App*>(data), json);
  if (answer) {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", answer->c_str()));
  } else {
    // The FAILED code matters: askStatus prints the message and exits with 1 for it, but hands the
    // command line over for errors it does not recognise.
    g_dbus_method_invocation_return_error_literal(invocation, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, answer.error().c_str());
  }
}

}  // namespace

std::expected<std::string, std::string> statusAnswer(App& app, bool json) {
  // The plain line needs only the stopwatch and cannot fail here; app.status(), which can, is read
  // for JSON alone.
  if (!json) return statusLine(app.stopwatch());
  const auto status = app.status();
  if (!status) return std::unexpected(status.error());
  return statusJson(*status);
}

StatusService::StatusService(GDBusConnection* bus, const char* objectPath, App& app)
    : bus_(G_DBUS_CONNECTION(g_object_ref(bus))), app_(app) {
  // Parsed once and kept for the life of the process, since the vtable and interface description
  // may serve more than one registration.
  static GDBusNodeInfo* const node = g_dbus_node_info_new_for_xml(introspection().c_str(), nullptr);
  static const GDBusInterfaceVTable vtable{.method_call = onMethodCall};
  GError* error = nullptr;
  registration_ = g_dbus_connection_register_object(bus_, objectPath, node->interfaces[0], &vtable, &app_,
                                                    nullptr, &error);
  if (registration_ == 0) {
    // Status queries still work, through the command line hand-over.
    std::fprintf(stderr, "ERR | status service not registered: %s\n", error->message);
    g_error_free(error);
  }
}

StatusService::~StatusService() {
  // A registration id of 0 means the export failed and there is nothing to take back.
  if (registration_ != 0) g_dbus_connection_unregister_object(bus_, registration_);
  g_object_unref(bus_);
}

}  // namespace velmo::gtk
