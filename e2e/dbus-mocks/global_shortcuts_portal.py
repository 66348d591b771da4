"""The XDG desktop portal's GlobalShortcuts for python-dbusmock: each request
answers at once with a Response on its request path, as a portal does once
the user agreed; the calls stay in the mock's log."""
import dbus

BUS_NAME = "org.freedesktop.portal.Desktop"
MAIN_OBJ = "/org/freedesktop/portal/desktop"
MAIN_IFACE = "org.freedesktop.portal.GlobalShortcuts"
SYSTEM_BUS = False

# Runs as a mock method: `args` are the call's arguments, `self` the portal object.
RESPOND = """
import dbusmock
token = args[{options}]['handle_token']
path = '/org/freedesktop/portal/desktop/request/velmo/' + token
if path not in dbusmock.get_objects():
    self.AddObject(path, 'org.freedesktop.portal.Request', {{}}, [])
results = {results}
dbusmock.get_object(path).EmitSignal('org.freedesktop.portal.Request', 'Response', 'ua{{sv}}', [dbus.UInt32(0), results])
ret = dbus.ObjectPath(path)
"""

SESSION = "'/org/freedesktop/portal/desktop/session/velmo/' + args[0]['session_handle_token']"


def load(mock, parameters):
    mock.AddMethods(MAIN_IFACE, [
        ("CreateSession", "a{sv}", "o",
         RESPOND.format(options=0, results="{'session_handle': dbus.String(" + SESSION + ", variant_level=1)}")),
        ("BindShortcuts", "oa(sa{sv})sa{sv}", "o", RESPOND.format(options=3, results="dbus.Dictionary({}, signature='sv')")),
    ])
    mock.AddProperties(MAIN_IFACE, {"version": dbus.UInt32(1)})
