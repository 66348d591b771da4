#pragma once

#include <string>

namespace velmo {

// What the shell made of a global shortcut.
struct ShortcutGrab {
  enum class Result {
    Bound,        // it now starts and pauses the stopwatch from anywhere
    Taken,        // another application holds that key; the old binding stays
    Invalid,      // not a key with modifiers the desktop understands
    Unavailable,  // this desktop gives no application a global key
  };
  Result result = Result::Unavailable;
  std::string message;  // for the settings row; empty when bound
};

// The settings row's answer: the stored accelerator and how it stands.
struct ShortcutStatus {
  std::string accelerator;  // GTK accelerator text, "" for off
  std::string state;        // "off", "active", "taken", "invalid", "unavailable"
  std::string message;
};

}  // namespace velmo
