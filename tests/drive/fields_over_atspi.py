#!/usr/bin/python3
"""Asks the running program's fields over AT-SPI what a screen reader asks:
converts a value as one would (the field's text set, Convert's action done),
then reads a result's text around offsets, its selection, its characters'
boxes and its states, each question given 3 s to be answered.

    fields_over_atspi.py     (on the session bus of the program's desktop)
"""
import sys
import time

from gi.repository import Gio, GLib

ACCESSIBLE = "org.a11y.atspi.Accessible"
TEXT = "org.a11y.atspi.Text"
# AT-SPI's boundaries and states, as atspi-constants.h numbers them.
CHAR, WORD_START, SENTENCE_START, LINE_START = 0, 1, 3, 5
STATE_EDITABLE = 7


def connect():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 3000, None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


class Node:
    def __init__(self, bus, name, path):
        self.bus, self.name, self.path = bus, name, path

    def call(self, interface, method, signature=None, *args, reply=None):
        parameters = GLib.Variant(signature, args) if signature else None
        return self.bus.call_sync(self.name, self.path, interface, method, parameters,
                                  GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NONE, 3000, None).unpack()

    def property(self, interface, name):
        return self.call("org.freedesktop.DBus.Properties", "Get", "(ss)", interface, name, reply="(v)")[0]

    def children(self):
        return [Node(self.bus, name, path)
                for name, path in self.call(ACCESSIBLE, "GetChildren", reply="(a(so))")[0]]

    def find(self, name):
        for child in self.children():
            if child.property(ACCESSIBLE, "Name") == name and child.call(ACCESSIBLE, "GetRoleName", reply="(s)")[0] != "label":
                return child
            found = child.find(name)
            if found:
                return found
        return None


def main():
    bus = connect()
    registry = Node(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    apps = [app for app in registry.children() if app.property(ACCESSIBLE, "Name") == "Morvane"]
    if len(apps) != 1:
        print(f"FAIL: {len(apps)} Morvane applications on the bus")
        return 1
    app = apps[0]
    decimal, accuracy, numerator = app.find("Decimal Value"), app.find("Accuracy"), app.find("Numerator")
    convert, exit_button = app.find("Convert"), app.find("Exit")

    # A conversion as a screen reader's user makes it.
    decimal.call("org.a11y.atspi.EditableText", "SetTextContents", "(s)", "3.14159265358979323846")
    accuracy.call("org.a11y.atspi.EditableText", "SetTextContents", "(s)", "1e-15")
    convert.call("org.a11y.atspi.Action", "DoAction", "(i)", 0, reply="(b)")
    # The press is animated: the result comes a moment later (a minute at
    # most, on a loaded machine).
    for _ in range(600):
        shown = numerator.call(TEXT, "GetText", "(ii)", 0, -1, reply="(s)")[0]
        if shown != "0":
            break
        time.sleep(0.1)

    failures = []

    def expect(what, actual, wanted):
        ok = actual == wanted
        print(f"{'ok' if ok else 'WRONG':5} {what}: {actual!r}" + ("" if ok else f", expected {wanted!r}"))
        if not ok:
            failures.append(what)

    def ask(what, method, offset, boundary):
        try:
            return numerator.call(TEXT, method, "(iu)", offset, boundary, reply="(sii)")
        except GLib.Error as error:
            print(f"WRONG {what}: no answer ({error.message})")
            failures.append(what)
            return None

    expect("the result", shown, " 80143857")
    # The caret inside the number: no answer is about the caret's place.
    numerator.call(TEXT, "SetCaretOffset", "(i)", 4, reply="(b)")
    expect("the caret", numerator.property(TEXT, "CaretOffset"), 4)
    rows = [
        # what, method, offset, boundary, expected (text, start, end)
        ("the character after 0", "GetTextAfterOffset", 0, CHAR, ("8", 1, 2)),
        ("the character at 0", "GetTextAtOffset", 0, CHAR, (" ", 0, 1)),
        ("the character before the end", "GetTextBeforeOffset", 9, CHAR, ("7", 8, 9)),
        ("the word at the leading blank", "GetTextAtOffset", 0, WORD_START, (" ", 0, 1)),
        ("the word at the end", "GetTextAtOffset", 9, WORD_START, ("80143857", 1, 9)),
        ("the sentence at the end", "GetTextAtOffset", 9, SENTENCE_START, (" 80143857", 0, 9)),
        ("the line at 3", "GetTextAtOffset", 3, LINE_START, (" 80143857", 0, 9)),
    ]
    for what, method, offset, boundary, wanted in rows:
        answer = ask(what, method, offset, boundary)
        if answer is not None:
            expect(what, tuple(answer), wanted)
    for what, start, end, wanted in [("a range forward", 1, 3, "80"), ("a range reversed", 3, 1, "")]:
        expect(what, numerator.call(TEXT, "GetText", "(ii)", start, end, reply="(s)")[0], wanted)

    # The one selection: added, read, none past it, removed.
    expect("selections at first", numerator.call(TEXT, "GetNSelections", reply="(i)")[0], 0)
    numerator.call(TEXT, "AddSelection", "(ii)", 1, 3, reply="(b)")
    expect("selections once added", numerator.call(TEXT, "GetNSelections", reply="(i)")[0], 1)
    expect("the selection", numerator.call(TEXT, "GetSelection", "(i)", 0, reply="(ii)"), (1, 3))
    expect("a selection past the count", numerator.call(TEXT, "GetSelection", "(i)", 1, reply="(ii)"), (0, 0))
    numerator.call(TEXT, "RemoveSelection", "(i)", 0, reply="(b)")
    expect("selections once removed", numerator.call(TEXT, "GetNSelections", reply="(i)")[0], 0)

    # A box for each character, none past the last.
    first = numerator.call(TEXT, "GetCharacterExtents", "(iu)", 1, 0, reply="(iiii)")
    expect("the first digit has a box", first[2] > 0 and first[3] > 0, True)
    past = numerator.call(TEXT, "GetCharacterExtents", "(iu)", 9, 0, reply="(iiii)")
    expect("no box at the end", past[2] * past[3], 0)

    # Qt tells AT-SPI no selectable-text state: only the field's editable one.
    states = numerator.call(ACCESSIBLE, "GetState", reply="(au)")[0]
    bits = states[0] | states[1] << 32
    expect("editable", bool(bits >> STATE_EDITABLE & 1), True)

    exit_button.call("org.a11y.atspi.Action", "DoAction", "(i)", 0, reply="(b)")
    print("FAILED: " + ", ".join(failures) if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
