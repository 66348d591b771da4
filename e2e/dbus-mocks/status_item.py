"""Reads Velmo's panel item over D-Bus, as a panel does, and clicks its menu.

  status_item.py describe          JSON: path, title, label, icon, menu labels
  status_item.py click LABEL       activates the menu item with that label
Finds the item through the registration the fake watcher logged.
"""
import json
import sys

import dbus

bus = dbus.SessionBus()
watcher = bus.get_object("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher")
calls = watcher.GetMethodCalls("RegisterStatusNotifierItem", dbus_interface="org.freedesktop.DBus.Mock")
if not calls:
    sys.exit("no item has registered")
path = str(calls[-1][1][0])
owner = bus.get_name_owner("app.velmo.Velmo")
item = bus.get_object(owner, path)
props = item.GetAll("org.kde.StatusNotifierItem", dbus_interface="org.freedesktop.DBus.Properties")
menu = bus.get_object(owner, props["Menu"])
_, layout = menu.GetLayout(0, -1, ["label"], dbus_interface="com.canonical.dbusmenu")
entries = [(int(child[0]), str(child[1].get("label", ""))) for child in layout[2]]

if sys.argv[1] == "describe":
    print(json.dumps({
        "path": path,
        "title": str(props["Title"]),
        "label": str(props.get("XAyatanaLabel", "")),
        "icon": str(props["IconName"]),
        "menu": [label for _, label in entries],
    }))
elif sys.argv[1] == "click":
    ids = [i for i, label in entries if label == sys.argv[2]]
    if not ids:
        sys.exit(f"no menu item {sys.argv[2]!r} in {entries}")
    menu.Event(ids[0], "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
               dbus_interface="com.canonical.dbusmenu")
