#pragma once

#include <webkit2/webkit2.h>

#include "shell/gtk/gtk_port.hpp"

namespace velmo::gtk {

// What the test build adds to the shell; the release build links none of it.
struct TestSupport {
  // Lets WebKitWebDriver drive `view`; called before the page loads.
  void (*allowAutomation)(WebKitWebContext* context, WebKitWebView* view) = nullptr;
  // Paths the file dialogs answer with, without showing a dialog.
  FileDialogAnswers fileDialogAnswers;
};

// Reads VELMO_TEST_OPEN_FILE, VELMO_TEST_SAVE_FILE and VELMO_TEST_OPEN_FOLDER
// for the file dialogs' answers.
TestSupport testSupport();

}  // namespace velmo::gtk
