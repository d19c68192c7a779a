"""Stands in for a running Zelvo as a new start meets it on the session bus:
it answers the registration, then leaves the bus as the hand-over reaches
it, the way one whose exit splash is just ending does. Prints "ready" once
it owns the name; ends after the hand-over, or after 30 s."""

from gi.repository import Gio, GLib

APP_ID = "org.zelvo.Zelvo"
OBJECT_PATH = "/org/zelvo/Zelvo"
INTERFACES = """<node>
<interface name="org.gtk.Application">
 <method name="Activate"><arg type="a{sv}" direction="in"/></method>
 <method name="Open"><arg type="as" direction="in"/><arg type="s" direction="in"/>
  <arg type="a{sv}" direction="in"/></method>
 <method name="CommandLine"><arg type="o" direction="in"/><arg type="aay" direction="in"/>
  <arg type="a{sv}" direction="in"/><arg type="i" direction="out"/></method>
</interface>
<interface name="org.gtk.Actions">
 <method name="List"><arg type="as" direction="out"/></method>
 <method name="Describe"><arg type="s" direction="in"/><arg type="(bgav)" direction="out"/></method>
 <method name="DescribeAll"><arg type="a{s(bgav)}" direction="out"/></method>
</interface>
</node>"""


def main():
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    owner = None

    def on_call(connection, sender, path, interface, method, params, invocation):
        if method == "DescribeAll":
            invocation.return_value(GLib.Variant("(a{s(bgav)})", ({},)))
        elif method == "List":
            invocation.return_value(GLib.Variant("(as)", ([],)))
        elif method == "CommandLine":
            Gio.bus_unown_name(owner)
            invocation.return_dbus_error("org.freedesktop.DBus.Error.NoReply", "the running Zelvo has ended")
            GLib.timeout_add(500, loop.quit)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    for interface in Gio.DBusNodeInfo.new_for_xml(INTERFACES).interfaces:
        bus.register_object(OBJECT_PATH, interface, on_call, None, None)
    owner = Gio.bus_own_name_on_connection(bus, APP_ID, Gio.BusNameOwnerFlags.NONE,
                                           lambda *_: print("ready", flush=True), None)
    GLib.timeout_add_seconds(30, loop.quit)
    loop.run()


if __name__ == "__main__":
    main()
