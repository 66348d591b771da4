#pragma once

#include <gio/gio.h>

#include <string>

namespace velmo::gtk {

// A stream over a large answer that gives the memory of what has been read
// back to the system as reading goes on. WebKit copies a fetched body into
// messages to the web process faster than that process takes them in; with
// a plain memory stream the whole answer and those copies were held at once.
// Pollable, as GIO's memory stream is, so reads need no worker thread.
GInputStream* newAnswerStream(std::string text);

}  // namespace velmo::gtk
