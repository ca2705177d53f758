"""Prints the size GNOME Shell knows Morvane's window by, its frame's
("408x147": the title bar included), as the shell's introspection API
gives it, for the window of the title given. The API answers the desktop
portal's backend alone: this takes that name on the session bus, as the
backend would."""
import sys

from gi.repository import Gio, GLib

def main():
    title = sys.argv[1]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                  GLib.Variant("(su)", ("org.freedesktop.impl.portal.desktop.gnome", 0)), None, 0, -1, None)
    windows = bus.call_sync("org.gnome.Shell", "/org/gnome/Shell/Introspect", "org.gnome.Shell.Introspect",
                            "GetWindows", None, None, 0, -1, None).unpack()[0]
    sizes = [f"{w['width']}x{w['height']}" for w in windows.values() if w.get("title") == title]
    if len(sizes) != 1:
        print(f"{len(sizes)} windows titled {title}", file=sys.stderr)
        return 1
    print(sizes[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
