/*
 * Carries commands to the page by evaluating a script there, and brings back the page's report.
 * send() puts the callback on the heap to outlast the asynchronous evaluation; onEvaluated() takes
 * it back, calls it once with a report or an error, and frees it. Signal handlers on the view tell
 * the app when its page is lost.
 */
#include "shell/gtk/commands/page_commands.hpp"

#include <memory>
#include <string>

#include "app/app.hpp"

namespace velmo::gtk {
namespace {

// Set by the page once its stores are restored (frontend/src/app/desktopLink.ts).
constexpr const char* kReceiver = "window.velmoDesktop";

void onEvaluated(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<ShellPort::PageAnswer> done(static_cast<ShellPort::PageAnswer*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  // A script that throws also ends here, as when the page has not set its receiver yet.
  if (value == nullptr) {
    (*done)(std::unexpected(std::string(error != nullptr ? error->message : "no answer")));
    g_clear_error(&error);
    return;
  }
  // Checked first because the conversion below would turn even undefined into the text
  // "undefined".
  if (!jsc_value_is_string(value)) {
    g_object_unref(value);
    (*done)(std::unexpected(std::string("the page's answer is not a report")));
    return;
  }
  char* text = jsc_value_to_string(value);
  std::string report(text);
  g_free(text);
  g_object_unref(value);
  (*done)(std::move(report));
}

}  // namespace

PageCommands::PageCommands(WebKitWebView* view, App& app) : view_(view), app_(app) {
  g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, PageCommands* self) {
                     // A new load discards the old page's scripts and its receiver with them.
                     if (event == WEBKIT_LOAD_STARTED) self->app_.pageLost();
                   }),
                   this);
  g_signal_connect_swapped(view_, "web-process-terminated",
                           G_CALLBACK(+[](PageCommands* self) { self->app_.pageLost(); }), this);
}

PageCommands::~PageCommands() { g_signal_handlers_disconnect_by_data(view_, this); }

void PageCommands::send(PageCommand command, ShellPort::PageAnswer done) {
  // The name is one of a fixed few: nothing from outside reaches the script.
  const std::string script = std::string(kReceiver) + ".apply(\"" + std::string(commandName(command)) + "\")";
  // The callback gets only its heap copy, not `this`, so an answer may arrive after this object is
  // gone.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, onEvaluated,
                                      new ShellPort::PageAnswer(std::move(done)));
}

}  // namespace velmo::gtk
