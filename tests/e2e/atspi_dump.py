#!/usr/bin/python3
# Prints what a screen reader learns over AT-SPI about one window of a running
# program: one line per accessible object under the window, in tree order,
#   depth <TAB> role <TAB> name <TAB> focused|- <TAB> text
# where text is the object's text (fields and labels) with tabs and line breaks
# shown as spaces.
#   atspi_dump.py PROCESS-ID "WINDOW TITLE"
# Exits 2 when no window of that name is there (yet).
import sys

import pyatspi


def flat(text):
    return " ".join(text.replace("\t", " ").splitlines())


def text_of(obj):
    try:
        text = obj.queryText()
    except NotImplementedError:
        return ""
    return flat(text.getText(0, text.characterCount))


def walk(obj, depth, out):
    focused = obj.getState().contains(pyatspi.STATE_FOCUSED)
    out.append("%d\t%s\t%s\t%s\t%s" % (depth, obj.getRoleName(), flat(obj.name or ""),
                                       "focused" if focused else "-", text_of(obj)))
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def main():
    pid, title = int(sys.argv[1]), sys.argv[2]
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.get_process_id() != pid:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.name == title:
                out = []
                walk(window, 0, out)
                print("\n".join(out))
                return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
