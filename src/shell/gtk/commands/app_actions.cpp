/*
 * Turns activations of the application's actions into window calls or page commands. One callback
 * serves the whole action table and passes the action's name to activate(), which settles show and
 * quit through the window control and looks other names up as page commands.
 */
#include "shell/gtk/commands/app_actions.hpp"

#include "app/app.hpp"

namespace velmo::gtk {
namespace {

void onActivate(GSimpleAction* action, GVariant*, gpointer data) {
  static_cast<AppActions*>(data)->activate(g_action_get_name(G_ACTION(action)));
}

constexpr GActionEntry kEntries[] = {
    {"toggle", onActivate, nullptr, nullptr, nullptr, {}}, {"start", onActivate, nullptr, nullptr, nullptr, {}},
    {"pause", onActivate, nullptr, nullptr, nullptr, {}},  {"lap", onActivate, nullptr, nullptr, nullptr, {}},
    {"reset", onActivate, nullptr, nullptr, nullptr, {}},  {"compact", onActivate, nullptr, nullptr, nullptr, {}},
    {"show", onActivate, nullptr, nullptr, nullptr, {}},   {"quit", onActivate, nullptr, nullptr, nullptr, {}},
};

}  // namespace

AppActions::AppActions(GActionMap* map, App& app, const WindowControl& window)
    : map_(map), app_(app), window_(window) {
  // Each activation gets `this` as its data, so this object must live as long as the map can
  // activate the entries.
  g_action_map_add_action_entries(map_, kEntries, G_N_ELEMENTS(kEntries), this);
}

void AppActions::activate(const char* name) {
  const std::string_view action(name);
  if (action == "show") {
    window_.open();
  } else if (action == "quit") {
    window_.quit();
  } else if (const auto command = commandNamed(action)) {
    // The page carries the command out, so a window has to exist before it is queued.
    window_.ensure();
    // Nobody waits for an action's answer; the page applies it in turn.
    app_.runCommand(*command, [](std::expected<void, std::string>) {});
  }
}

}  // namespace velmo::gtk
