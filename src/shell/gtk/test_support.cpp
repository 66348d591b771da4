/*
 * Lets an automation session drive the app's own view and gathers file dialog answers from
 * environment variables. The shell receives both in one struct, and calls its function pointer
 * once the web context and the view exist.
 */
#include "shell/gtk/test_support.hpp"

#include <cstdlib>

#include "velmo/version.hpp"

namespace velmo::gtk {
namespace {

// The driver's browserName capability must equal this name.
constexpr const char* kAutomationName = "velmo";

WebKitWebView* handOverView(WebKitAutomationSession*, WebKitWebView* view) { return view; }

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, WebKitWebView* view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kAutomationName);
  webkit_application_info_set_version(info, kVersionMajor, kVersionMinor, kVersionPatch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // The session drives the app's one view instead of opening its own.
  g_signal_connect(session, "create-web-view", G_CALLBACK(handOverView), view);
}

void allowAutomation(WebKitWebContext* context, WebKitWebView* view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  // The view passes through both signal handlers as a bare pointer, so it must live as long as a
  // session may ask for it.
  g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), view);
}

}  // namespace

TestSupport testSupport() {
  TestSupport support;
  support.allowAutomation = &allowAutomation;
  // An unset variable leaves the member at its default; one that is set but empty is still
  // assigned.
  if (const char* answer = std::getenv("VELMO_TEST_OPEN_FILE")) support.fileDialogAnswers.open = answer;
  if (const char* answer = std::getenv("VELMO_TEST_SAVE_FILE")) support.fileDialogAnswers.save = answer;
  if (const char* answer = std::getenv("VELMO_TEST_OPEN_FOLDER")) support.fileDialogAnswers.folder = answer;
  return support;
}

}  // namespace velmo::gtk
