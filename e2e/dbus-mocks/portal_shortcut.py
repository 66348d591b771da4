"""Looks at the fake portal as a test: what Velmo asked it, and the key press.

  portal_shortcut.py calls      JSON: {"bind": {"id", "trigger"} or null}
  portal_shortcut.py activate   emits Activated for Velmo's session and shortcut
"""
import json
import sys

import dbus

portal = dbus.SessionBus().get_object("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop")
mock = dbus.Interface(portal, "org.freedesktop.DBus.Mock")
binds = mock.GetMethodCalls("BindShortcuts")

if sys.argv[1] == "calls":
    bind = None
    if binds:
        (shortcut_id, options), = [(s[0], s[1]) for s in binds[-1][1][1]]
        bind = {"id": str(shortcut_id), "trigger": str(options["preferred_trigger"])}
    print(json.dumps({"bind": bind}))
elif sys.argv[1] == "activate":
    session = binds[-1][1][0]
    mock.EmitSignal("org.freedesktop.portal.GlobalShortcuts", "Activated", "osta{sv}",
                    [dbus.ObjectPath(session), "toggle", dbus.UInt64(0), dbus.Dictionary({}, signature="sv")])
