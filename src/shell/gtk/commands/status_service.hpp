#pragma once

#include <gio/gio.h>

#include <expected>
#include <string>

namespace velmo {
class App;
}

namespace velmo::gtk {

// The line (or JSON text) a status query prints, without its newline.
std::expected<std::string, std::string> statusAnswer(App& app, bool json);

// The running Velmo's side of that method. A status query polled every
// second by a panel is one call on the bus, not a command line handed over
// (which registers a second application, reads its actions and prints
// through call-backs). Main thread only; registered while it lives.
class StatusService {
 public:
  StatusService(GDBusConnection* bus, const char* objectPath, App& app);
  ~StatusService();
  StatusService(const StatusService&) = delete;
  StatusService& operator=(const StatusService&) = delete;

 private:
  GDBusConnection* bus_;
  App& app_;
  guint registration_ = 0;
};

}  // namespace velmo::gtk
