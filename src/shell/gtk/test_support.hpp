#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace velmo::gtk {

// What the test build adds to the shell; the release build links none of it.
struct TestSupport {
  // Lets WebKitWebDriver drive `view`; called before the page loads.
  void (*allowAutomation)(WebKitWebContext* context, WebKitWebView* view) = nullptr;
  // When set, every open-file request answers with this path without
  // showing a dialog (the empty path means "cancelled").
  std::optional<std::string> openFileAnswer;
};

// Reads VELMO_TEST_OPEN_FILE for the open-file answer.
TestSupport testSupport();

}  // namespace velmo::gtk
