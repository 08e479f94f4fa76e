"""Prints what a screen reader gets of Cellwright's main window through
AT-SPI: every object of the window with its role, name, description and
value, indented by depth. Then, through the accessibility interfaces only,
it switches "Umwelt" off, sets the population rate to 0, presses "Feld
generieren", sets the generation limit to 3 and presses "Start", and prints
the events a screen reader hears meanwhile (changed names, descriptions and
values) and the field's description at the end. Last it opens the other
windows by their keys (large view, census, series dialog with a small series
and its results, help, info, pattern library), prints each window's tree,
and moves the large view's cell cursor, printing what is announced. Run by
scripts/accessibility-tree.sh."""

import subprocess
import sys
import time

import pyatspi


def find_application(name_part, attempts=60):
    for _ in range(attempts):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and name_part.lower() in (app.name or "").lower():
                return app
        time.sleep(0.5)
    sys.exit("The program did not appear on the accessibility bus.")


def value_of(node):
    try:
        value = node.queryValue()
    except NotImplementedError:
        return None
    return value.currentValue, value.maximumValue


def line(node, depth):
    parts = ["  " * depth + node.getRoleName(), repr(node.name)]
    if node.description:
        parts.append("description=" + repr(node.description))
    value = value_of(node)
    if value is not None:
        parts.append("value=%g of %g" % value)
    return "  ".join(parts)


def walk(node, depth=0, into=None):
    into = [] if into is None else into
    into.append((node, depth))
    for child in node:
        if child is not None:
            walk(child, depth + 1, into)
    return into


def by_name(app, name):
    for node, _ in walk(app):
        if node.name == name:
            return node
    return None


def by_role_and_name(app, role, name):
    for node, _ in walk(app):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def set_text(node, text):
    editable = node.queryEditableText()
    editable.setTextContents(text)


def run_and_listen(app, seconds=4.0):
    """The actions above, with the events they cause."""
    from gi.repository import GLib

    heard = []

    def on_event(event):
        source = event.source
        name = source.name if source is not None else ""
        role = source.getRoleName() if source is not None else ""
        heard.append("%s  %s %r  %r" % (event.type, role, name, event.any_data))

    kinds = ("object:property-change:accessible-name",
             "object:property-change:accessible-description",
             "object:property-change:accessible-value",
             "object:value-changed")
    pyatspi.Registry.registerEventListener(on_event, *kinds)

    def act():
        press(by_role_and_name(app, "check box", "Umwelt"))
        set_text(by_role_and_name(app, "text", "Bevölkerungrate (in %)"), "0")
        set_text(by_role_and_name(app, "text", "Anzahl Generationen"), "3")
        press(by_role_and_name(app, "push button", "Feld generieren"))
        press(by_role_and_name(app, "push button", "Start"))
        return False

    GLib.timeout_add(300, act)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_event, *kinds)
    return heard


def keys_to_window(title, *keys):
    """Keys typed into the window whose title contains `title` (xdotool)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                           capture_output=True, text=True).stdout.split()
    if not found:
        print("  (no window %r to type into)" % title)
        return
    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=False)
    for key in keys:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=False)
        time.sleep(0.3)
    time.sleep(1.0)


def window_named(app, title):
    for window in app:
        if window is not None and title in (window.name or ""):
            return window
    return None


def print_window(app, title):
    window = window_named(app, title)
    print()
    if window is None:
        print("No window %r." % title)
        return
    print("Window %r:" % window.name)
    for node, depth in walk(window):
        print(line(node, depth + 1))


def other_windows(app):
    """Opens every other window of the program and prints it."""
    main_title = "Zellenreigen"
    keys_to_window(main_title, "F11")
    print_window(app, "Großansicht")
    keys_to_window(main_title, "ctrl+shift+o")
    print_window(app, "Objekte zählen")
    keys_to_window(main_title, "ctrl+shift+r")
    dialog = window_named(app, "Versuchsreihe")
    if dialog is not None:
        fields = by_role_and_name(dialog, "spin button", "Felder je Wert")
        if fields is not None:
            fields.queryValue().currentValue = 2
        print_window(app, "Versuchsreihe")
        press(by_role_and_name(dialog, "push button", "Start"))
        for _ in range(60):
            if window_named(app, "Ergebnisse") is not None:
                break
            time.sleep(0.5)
    print_window(app, "Ergebnisse der Versuchsreihe")
    keys_to_window(main_title, "F1")
    print_window(app, "Hilfe")
    keys_to_window(main_title, "ctrl+b")
    print_window(app, "Musterbibliothek")


def cursor_announcements(app):
    """The large view's cell cursor moved by the arrows, and what is heard."""
    from gi.repository import GLib

    heard = []

    def on_event(event):
        source = event.source
        heard.append("%s  %r  %r" % (event.type, source.name if source is not None else "", event.any_data))

    kind = "object:property-change:accessible-description"
    pyatspi.Registry.registerEventListener(on_event, kind)
    GLib.timeout_add(300, lambda: keys_to_window("Großansicht", "Right", "Right", "Down") or False)
    GLib.timeout_add(4000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_event, kind)
    print()
    print("The large view's cell cursor moved right, right, down:")
    for event in heard:
        print("  " + event)


def main():
    app = find_application(sys.argv[1] if len(sys.argv) > 1 else "Cellwright")
    print("Application:", app.name)
    for node, depth in walk(app):
        print(line(node, depth))

    field = by_role_and_name(app, "image", "Spielfeld")
    generate = by_role_and_name(app, "push button", "Feld generieren")
    print()
    print('After "Feld generieren" through its action:')
    press(generate)
    time.sleep(1.5)
    for name in ("Spielfeld", "Bevölkerung", "Bevölkerungsverlauf"):
        node = by_name(app, name)
        if node is not None:
            print(line(node, 1))
    if field is not None:
        print("  field description:", repr(field.description))

    print()
    print('Events while "Umwelt" goes off, the rate becomes 0, a field is generated and')
    print("a run of 3 generations goes (the end-state line names the empty field's end):")
    for event in run_and_listen(app):
        print("  " + event)
    print("Afterwards:")
    for node, depth in walk(app):
        if node.getRoleName() in ("image", "chart", "progress bar", "label") and (
                node.description or node.name):
            if node.getRoleName() != "label" or node.name.startswith(("momentan", "Ausgestorben",
                                                                       "Stabil", "Periodisch")):
                print(line(node, 1))

    other_windows(app)
    cursor_announcements(app)
    # Last, as it keeps the main window and the windows it owns disabled.
    press(by_role_and_name(app, "push button", "Info"))
    time.sleep(1.0)
    print_window(app, "Info")


if __name__ == "__main__":
    main()
