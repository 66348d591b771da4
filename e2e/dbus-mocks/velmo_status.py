"""A running Velmo's status method for python-dbusmock: a fixed answer, or
whatever the test makes Get do next through the mock's AddMethod."""
BUS_NAME = "app.velmo.Velmo"
MAIN_OBJ = "/app/velmo/Velmo"
MAIN_IFACE = "app.velmo.Velmo.Status"
SYSTEM_BUS = False


def load(mock, parameters):
    mock.AddMethod(MAIN_IFACE, "Get", "b", "s", "ret = '{\"state\":\"paused\"}' if args[0] else 'paused 0:10:00'")
