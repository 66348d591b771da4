#include "shell/gtk/panel/panel_icon.hpp"

#include <libayatana-appindicator/app-indicator.h>

#include <string>

#include "app/app.hpp"
#include "app/language/translation.hpp"
#include "shell/gtk/commands/app_actions.hpp"
#include "app/desktop/bus_names.hpp"

namespace velmo::gtk {
namespace {

constexpr const char* kRunningIcon = "app.velmo.Velmo-running";
constexpr const char* kPausedIcon = "app.velmo.Velmo-paused";

struct MenuEntry {
  const char* label;
  const char* action;
};

// The item's label is the action's; Start/Pause is relabelled as the stopwatch goes.
constexpr MenuEntry kMenu[] = {
    // TRANSLATORS: the panel menu's items, each what it does to the stopwatch or the window.
    {translatable("Start"), "toggle"},    {translatable("Lap"), "lap"},
    {translatable("Reset"), "reset"},     {translatable("Compact mode"), "compact"},
    {translatable("Show Velmo"), "show"}, {translatable("Quit"), "quit"},
};

}  // namespace

PanelIcon::PanelIcon(App& app, AppActions& actions) : app_(app), actions_(actions) {}

PanelIcon::~PanelIcon() { destroy(); }

void PanelIcon::setShown(bool shown) {
  if (shown == (indicator_ != nullptr)) return;
  if (shown) create();
  else destroy();
}

bool PanelIcon::isInPanel() const {
  if (indicator_ == nullptr) return false;
  gboolean connected = FALSE;
  g_object_get(indicator_, "connected", &connected, nullptr);
  return connected;
}

void PanelIcon::create() {
  // A tray icon in place of a missing panel would be a second, older kind
  // of icon: without a panel nothing shows.
  auto* type = static_cast<AppIndicatorClass*>(g_type_class_ref(APP_INDICATOR_TYPE));
  type->fallback = nullptr;
  type->unfallback = nullptr;
  g_type_class_unref(type);
  indicator_ = app_indicator_new(kApplicationId, kApplicationId, APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  app_indicator_set_title(indicator_, "Velmo");
  menu_ = gtk_menu_new();
  g_object_ref_sink(menu_);
  for (const MenuEntry& entry : kMenu) {
    GtkWidget* item = gtk_menu_item_new_with_label(translated(entry.label));
    g_object_set_data(G_OBJECT(item), "velmo-action", const_cast<char*>(entry.action));
    g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* clicked, PanelIcon* self) {
                       self->actions_.activate(
                           static_cast<const char*>(g_object_get_data(G_OBJECT(clicked), "velmo-action")));
                     }),
                     this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
    if (toggleItem_ == nullptr) toggleItem_ = item;
  }
  gtk_widget_show_all(menu_);
  app_indicator_set_menu(indicator_, GTK_MENU(menu_));
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  redraw();
  updateTicking();
}

void PanelIcon::destroy() {
  if (tick_ != 0) g_source_remove(tick_);
  tick_ = 0;
  if (indicator_ != nullptr) g_object_unref(indicator_);
  if (menu_ != nullptr) g_object_unref(menu_);
  indicator_ = nullptr;
  menu_ = nullptr;
  toggleItem_ = nullptr;
  drawnState_.reset();
}

void PanelIcon::stopwatchChanged() {
  if (indicator_ == nullptr) return;
  redraw();
  updateTicking();
}

void PanelIcon::redraw() {
  const StopwatchReading now = app_.stopwatch();
  const bool running = now.state == StopwatchState::Running;
  // The icon and the menu change with the state only: each change is a
  // D-Bus signal and a redraw in the panel.
  if (!drawnState_ || *drawnState_ != now.state) {
    drawnState_ = now.state;
    app_indicator_set_icon_full(indicator_,
                                running                               ? kRunningIcon
                                : now.state == StopwatchState::Paused ? kPausedIcon
                                                                      : kApplicationId,
                                running ? translated("Velmo: running") : "Velmo");
    gtk_menu_item_set_label(GTK_MENU_ITEM(toggleItem_), running ? translated("Pause") : translated("Start"));
  }
  const std::string time = now.state == StopwatchState::Idle ? std::string() : clockText(now.elapsedMs);
  // The guide keeps the panel from resizing as the digits change.
  app_indicator_set_label(indicator_, time.c_str(), "00:00:00");
  const std::string title = "Velmo " + statusLine(now);
  app_indicator_set_title(indicator_, title.c_str());
}

void PanelIcon::updateTicking() {
  const bool running = app_.stopwatch().state == StopwatchState::Running;
  if (running == (tick_ != 0)) return;
  if (!running) {
    g_source_remove(tick_);
    tick_ = 0;
    return;
  }
  tick_ = g_timeout_add(
      1000,
      +[](gpointer self) -> gboolean {
        static_cast<PanelIcon*>(self)->redraw();
        return G_SOURCE_CONTINUE;
      },
      this);
}

}  // namespace velmo::gtk
