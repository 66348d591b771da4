/*
 * Sends desktop notifications and handles the clicks on them. A notification carries only action
 * names, so addNotificationActions() must have registered those names on the application for a
 * click to have an effect. A click then reaches activate(), which raises the window and passes the
 * name on to the page as a script event.
 */
#include "shell/gtk/notify/desktop_notifications.hpp"

#include <string>

#include "app/coach/actions.hpp"

namespace velmo::gtk {
namespace {

constexpr const char* kIconName = "app.velmo.Velmo";

struct ActionTarget {
  GtkWindow* window;
  WebKitWebView* view;
};

void activate(GSimpleAction* action, GVariant*, gpointer data) {
  const auto* target = static_cast<const ActionTarget*>(data);
  gtk_window_present(target->window);
  // The name has no "app." prefix here and goes between the script's single quotes unescaped, so a
  // newly registered action name must contain no quote or backslash.
  const std::string name = g_action_get_name(G_ACTION(action));
  if (name == "show") return;
  // The page owns the stopwatch and the break: the action is its to apply.
  const std::string script =
      "window.dispatchEvent(new CustomEvent('velmo-action', { detail: '" + name + "' }));";
  // No callback is given: the click does not wait for the page, and a script error goes
  // unreported.
  webkit_web_view_evaluate_javascript(target->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// "app.take-break" -> "take-break".
const char* shortName(const char* detailed) { return detailed + 4; }

}  // namespace

void addNotificationActions(GtkApplication* application, GtkWindow* window, WebKitWebView* view) {
  // Lives as long as the application's actions.
  auto* target = new ActionTarget{window, view};
  g_object_set_data_full(G_OBJECT(application), "velmo-notification-target", target,
                         [](gpointer data) { delete static_cast<ActionTarget*>(data); });
  for (const char* detailed : {actions::kShow, actions::kToggle, actions::kTakeBreak, actions::kKeepGoing}) {
    const char* name = shortName(detailed);
    if (g_action_map_lookup_action(G_ACTION_MAP(application), name) != nullptr) continue;
    GSimpleAction* action = g_simple_action_new(name, nullptr);
    g_signal_connect(action, "activate", G_CALLBACK(activate), target);
    g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(action));
    // The action map holds its own reference, so this one can go.
    g_object_unref(action);
  }
}

void sendNotification(GApplication* application, const Notification& notification) {
  GNotification* sent = g_notification_new(notification.title.c_str());
  g_notification_set_body(sent, notification.body.c_str());
  GIcon* icon = g_themed_icon_new(kIconName);
  g_notification_set_icon(sent, icon);
  g_object_unref(icon);
  // Runs when the notification itself is clicked rather than one of its buttons.
  g_notification_set_default_action(sent, actions::kShow);
  for (const NotificationButton& button : notification.buttons) {
    g_notification_add_button(sent, button.label.c_str(), button.action.c_str());
  }
  // A notification sent under an id still on display replaces the earlier one.
  g_application_send_notification(application, notification.id.c_str(), sent);
  g_object_unref(sent);
}

}  // namespace velmo::gtk
