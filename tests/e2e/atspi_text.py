#!/usr/bin/python3
# What a screen reader learns of one field's text over AT-SPI, as it asks:
#   atspi_text.py read PROCESS-ID "WINDOW TITLE" "FIELD NAME"
#       prints the length, the first and the last 20 characters, the caret
#       and the highlight, one a line (as length=..., head=..., tail=...,
#       caret=..., selection=START-END)
#   atspi_text.py listen PROCESS-ID "WINDOW TITLE" "FIELD NAME" SECONDS
#       prints "ready" once listening, then each change of the field's text
#       it is told of, one a line (insert|delete OFFSET LENGTH TEXT), and
#       stops SECONDS after the last one (or after SECONDS with none)
# Exits 2 when the window or the field is not there (yet).
import sys

import pyatspi
from gi.repository import GLib


def find(pid, title, name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.get_process_id() != pid:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.name == title:
                return walk(window, name)
    return None


def walk(obj, name):
    if obj.getRoleName() == "text" and obj.name == name:
        return obj
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            found = walk(child, name)
            if found is not None:
                return found
    return None


def read(field):
    text = field.queryText()
    n = text.characterCount
    print("length=%d" % n)
    print("head=%s" % text.getText(0, min(n, 20)))
    print("tail=%s" % text.getText(max(0, n - 20), n))
    print("caret=%d" % text.caretOffset)
    if text.getNSelections() > 0:
        start, end = text.getSelection(0)
        print("selection=%d-%d" % (start, end))
    else:
        print("selection=none")


def listen(field, seconds):
    timer = [None]

    def stop():
        pyatspi.Registry.stop()
        return False

    def restart():
        if timer[0] is not None:
            GLib.source_remove(timer[0])
        timer[0] = GLib.timeout_add(int(seconds * 1000), stop)

    def heard(event):
        if event.source != field:
            return
        print("%s %d %d %s" % ("insert" if "insert" in str(event.type) else "delete", event.detail1,
                               event.detail2, event.any_data), flush=True)
        restart()

    pyatspi.Registry.registerEventListener(heard, "object:text-changed")
    restart()
    print("ready", flush=True)
    pyatspi.Registry.start()


def main():
    what, pid, title, name = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    field = find(pid, title, name)
    if field is None:
        return 2
    if what == "read":
        read(field)
    else:
        listen(field, float(sys.argv[5]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
