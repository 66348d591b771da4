#pragma once

// The application actions that notifications reach: the window's default
// action and the buttons. One place names them for the shell and the App.
namespace velmo::actions {

inline constexpr const char* kShow = "app.show";
inline constexpr const char* kToggle = "app.toggle";
inline constexpr const char* kTakeBreak = "app.take-break";
inline constexpr const char* kKeepGoing = "app.keep-going";

}  // namespace velmo::actions
