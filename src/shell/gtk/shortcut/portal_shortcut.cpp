/*
 * Takes a global key by asking the desktop portal over D-Bus, and runs the pressed callback when
 * the portal reports it. The backend's calls do not wait; their results come back as Response
 * signals. A binding is therefore an exchange: a session is requested, its handle arrives, then
 * the shortcut is sent in that session. The wanted key, the session token and the session handle
 * carry the state between these steps. The factory first checks that the portal has the interface.
 */
#include "shell/gtk/shortcut/portal_shortcut.hpp"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <string>

namespace velmo::gtk {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kShortcutId = "toggle";
constexpr gint kCallTimeoutMs = 2000;

// "<Control><Alt>space" in the portal's trigger syntax: "CTRL+ALT+space".
std::string portalTrigger(const std::string& accelerator) {
  // Modifiers come out in the fixed order of these tests, whatever order the accelerator had:
  // "<Shift><Control>F5" gives "CTRL+SHIFT+F5". Text that does not parse leaves key at 0, which
  // has no name, hence the null check.
  guint key = 0;
  GdkModifierType modifiers{};
  gtk_accelerator_parse(accelerator.c_str(), &key, &modifiers);
  std::string trigger;
  if (modifiers & GDK_CONTROL_MASK) trigger += "CTRL+";
  if (modifiers & GDK_MOD1_MASK) trigger += "ALT+";
  if (modifiers & GDK_SHIFT_MASK) trigger += "SHIFT+";
  if (modifiers & (GDK_SUPER_MASK | GDK_MOD4_MASK)) trigger += "LOGO+";
  const char* name = gdk_keyval_name(key);
  return trigger + (name != nullptr ? name : "");
}

// Each request names itself with a token; its Response comes on a path
// ending in that token.
std::string newToken(const char* what) {
  // One counter serves both kinds of token, so a first session and its binding get velmo_session1
  // and velmo_bind2, and no two requests of the process share a token. The counter is not atomic:
  // main thread only.
  static unsigned counter = 0;
  return std::string("velmo_") + what + std::to_string(++counter);
}

class PortalShortcut final : public GlobalShortcut::Backend {
 public:
  PortalShortcut(GDBusConnection* bus, std::function<void()>& pressed) : bus_(bus), pressed_(pressed) {
    activated_ = g_dbus_connection_signal_subscribe(bus_, kPortal, kShortcuts, "Activated", kPortalPath, nullptr,
                                                    G_DBUS_SIGNAL_FLAGS_NONE, &PortalShortcut::onActivated, this,
                                                    nullptr);
    // Subscribed before the first request, so an early answer is not missed. The path is left open
    // because no token exists yet; onResponse picks out the answer it waits for.
    responses_ = g_dbus_connection_signal_subscribe(bus_, kPortal, "org.freedesktop.portal.Request", "Response",
                                                    nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                    &PortalShortcut::onResponse, this, nullptr);
  }
  ~PortalShortcut() override {
    g_dbus_connection_signal_unsubscribe(bus_, activated_);
    g_dbus_connection_signal_unsubscribe(bus_, responses_);
    g_object_unref(bus_);
  }

  ShortcutGrab rebind(const std::string&, const std::string& accelerator) override {
    // Stored first, since onResponse reads it when the handle arrives. Two keys asked for while
    // that answer is pending cause one CreateSession, and the later key is the one sent.
    wanted_ = accelerator;
    if (accelerator.empty()) {
      closeSession();
      return {ShortcutGrab::Result::Bound, ""};
    }
    if (session_.empty()) {
      if (sessionToken_.empty()) createSession();
    } else {
      bindShortcuts();
    }
    // Bound here means the request is sent or waits for the session; the portal has not answered
    // yet.
    return {ShortcutGrab::Result::Bound, ""};
  }

 private:
  void call(const char* method, GVariant* parameters) {
    g_dbus_connection_call(bus_, kPortal, kPortalPath, kShortcuts, method, parameters, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr, nullptr);
  }

  void createSession() {
    sessionToken_ = newToken("session");
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(sessionToken_.c_str()));
    g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(sessionToken_.c_str()));
    call("CreateSession", g_variant_new("(a{sv})", &options));
  }

  void bindShortcuts() {
    GVariantBuilder shortcut;
    g_variant_builder_init(&shortcut, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&shortcut, "{sv}", "description", g_variant_new_string("Start or pause the stopwatch"));
    g_variant_builder_add(&shortcut, "{sv}", "preferred_trigger",
                          g_variant_new_string(portalTrigger(wanted_).c_str()));
    GVariantBuilder shortcuts;
    g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
    g_variant_builder_add(&shortcuts, "(sa{sv})", kShortcutId, &shortcut);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(newToken("bind").c_str()));
    call("BindShortcuts", g_variant_new("(oa(sa{sv})sa{sv})", session_.c_str(), &shortcuts, "", &options));
  }

  void closeSession() {
    if (!session_.empty()) {
      g_dbus_connection_call(bus_, kPortal, session_.c_str(), "org.freedesktop.portal.Session", "Close", nullptr,
                             nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr, nullptr);
    }
    session_.clear();
    sessionToken_.clear();
  }

  static void onResponse(GDBusConnection*, const char*, const char* path, const char*, const char*,
                         GVariant* parameters, gpointer data) {
    auto* self = static_cast<PortalShortcut*>(data);
    // Responses to BindShortcuts come here too and are dropped: a path ending in /velmo_bind2 does
    // not match velmo_session1. The slash makes the whole last path element count.
    if (self->sessionToken_.empty() || !g_str_has_suffix(path, ("/" + self->sessionToken_).c_str())) return;
    guint32 response = 0;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    const char* handle = nullptr;
    // Zero is the portal's success code. The handle is accepted as a string or an object path; it
    // points into results, so it is copied before the unref.
    if (response == 0 && (g_variant_lookup(results, "session_handle", "&s", &handle) ||
                          g_variant_lookup(results, "session_handle", "&o", &handle))) {
      self->session_ = handle;
      if (!self->wanted_.empty()) self->bindShortcuts();
    } else {
      self->sessionToken_.clear();  // refused: the next binding asks again
    }
    g_variant_unref(results);
  }

  static void onActivated(GDBusConnection*, const char*, const char*, const char*, const char*,
                          GVariant* parameters, gpointer data) {
    auto* self = static_cast<PortalShortcut*>(data);
    const char* session = nullptr;
    const char* id = nullptr;
    g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
    if (session == self->session_ && g_str_equal(id, kShortcutId)) self->pressed_();
  }

  GDBusConnection* bus_;
  std::function<void()>& pressed_;
  guint activated_ = 0;
  guint responses_ = 0;
  std::string wanted_;
  std::string sessionToken_;
  std::string session_;
};

bool offersGlobalShortcuts(GDBusConnection* bus) {
  // The version number is not looked at; whether the Get succeeds is the answer. The call blocks
  // the main thread for up to 2000 ms.
  GVariant* version = g_dbus_connection_call_sync(
      bus, kPortal, kPortalPath, "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", kShortcuts, "version"),
      G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
  if (version == nullptr) return false;
  g_variant_unref(version);
  return true;
}

}  // namespace

std::unique_ptr<GlobalShortcut::Backend> newPortalShortcut(std::function<void()>& pressed) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return nullptr;
  if (!offersGlobalShortcuts(bus)) {
    g_object_unref(bus);
    return nullptr;
  }
  // The object takes over the bus reference and releases it in its destructor. `pressed` is held
  // by reference and must outlive the object.
  return std::make_unique<PortalShortcut>(bus, pressed);
}

}  // namespace velmo::gtk
