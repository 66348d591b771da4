/*
 * Connects two handlers to the web view that settle where it may go: decide() lets a navigation
 * through only when its address is the app's own, and refuseNewWindow() turns down requests for
 * another view.
 */
#include "shell/gtk/navigation_guard.hpp"

#include "shell/gtk/app_scheme.hpp"

namespace velmo::gtk {
namespace {

gboolean decide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      WebKitURIRequest* request = webkit_navigation_action_get_request(action);
      if (isAppUri(webkit_uri_request_get_uri(request))) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      // TRUE tells WebKit that the decision was made here, so its default handling does not run.
      return TRUE;
    }
    // Refused whatever the address, even one of the app's own.
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;  // responses: the default handling
  }
}

GtkWidget* refuseNewWindow(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

void guardNavigation(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(refuseNewWindow), nullptr);
}

}  // namespace velmo::gtk
