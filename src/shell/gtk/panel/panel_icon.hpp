#pragma once

#include <gtk/gtk.h>

#include <optional>

#include "app/desktop/stopwatch_report.hpp"

typedef struct _AppIndicator AppIndicator;

namespace velmo {
class App;
}

namespace velmo::gtk {

class AppActions;

// Velmo in the panel: a StatusNotifierItem whose icon shows whether the
// stopwatch runs, whose label is the running time (redrawn once a second
// while running, never more often), and whose menu offers Start/Pause, Lap,
// Reset, Compact mode, Show Velmo and Quit. Without a StatusNotifierWatcher
// on the bus nothing is shown (no tray-icon fallback) and nothing fails.
// Main thread only.
class PanelIcon {
 public:
  PanelIcon(App& app, AppActions& actions);
  ~PanelIcon();
  PanelIcon(const PanelIcon&) = delete;
  PanelIcon& operator=(const PanelIcon&) = delete;

  void setShown(bool shown);
  // Whether a panel shows the icon now.
  bool isInPanel() const;
  void stopwatchChanged();

 private:
  void create();
  void destroy();
  void redraw();
  void updateTicking();

  App& app_;
  AppActions& actions_;
  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  GtkWidget* toggleItem_ = nullptr;
  guint tick_ = 0;
  std::optional<StopwatchState> drawnState_;  // what the icon and menu show
};

}  // namespace velmo::gtk
