#!/usr/bin/python3
"""Other programs on the program's display, as the hostile-neighbour scenarios
need them (python3-xlib). Each command prints what it saw, one line, and
exits 0; "ready" on a line of its own where it goes on serving until killed.

  multiple PAIRS_ATOMS        asks the clipboard's owner for MULTIPLE with a list
                              of that many atoms (UTF8_STRING, a property, ...);
                              prints "refused", or "answered <text of the first
                              pair>", or "no answer"
  manager silent|answering    a clipboard manager: never answers, or takes the
                              clipboard over as asked (SAVE_TARGETS) and keeps
                              its text
  churn MILLISECONDS [drop]   owns the clipboard from a new window every so many
                              milliseconds, answering with "churn"; with "drop",
                              a window answers nothing once it has lost the
                              clipboard
  silent-owner                owns the clipboard and never answers; prints
                              "asked" when first asked for it
  silent-server PATH          an X server's socket at PATH that takes
                              connections and never answers; prints
                              "connected" for each
  key KEYCODE [MODIFIER]      presses a key by its code through XTest, with
                              MODIFIER (a keycode) held
  frames WINDOW               watches a top-level window (a window manager's
                              frame, by its id): prints "ready", then
                              "X Y WIDTH HEIGHT" each time it is moved or
                              resized, until killed
"""
import os
import select
import signal
import socket
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event


def atom(d, name):
    return d.intern_atom(name)


def wait_event(d, predicate, seconds):
    deadline = time.monotonic() + seconds
    while True:
        while d.pending_events():
            e = d.next_event()
            if predicate(e):
                return e
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        select.select([d.fileno()], [], [], min(left, 0.05))


def multiple(count):
    d = display.Display()
    w = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard, utf8 = atom(d, "CLIPBOARD"), atom(d, "UTF8_STRING")
    pairs_prop, first = atom(d, "NEIGHBOUR_PAIRS"), atom(d, "NEIGHBOUR_FIRST")
    atoms = [utf8, first] * (count // 2) + ([utf8] if count % 2 else [])
    w.change_property(pairs_prop, atom(d, "ATOM_PAIR"), 32, atoms)
    w.convert_selection(clipboard, atom(d, "MULTIPLE"), pairs_prop, X.CurrentTime)
    d.flush()
    e = wait_event(d, lambda e: e.type == X.SelectionNotify, 6)
    if e is None:
        print("no answer")
    elif e.property == X.NONE:
        print("refused")
    else:
        value = w.get_full_property(first, X.AnyPropertyType)
        text = bytes(value.value).decode("utf-8", "replace") if value else ""
        print("answered " + text)


def serve(d, windows, text, e, targets_atom, utf8):
    """Answers a SelectionRequest for `text` (TARGETS and UTF8_STRING)."""
    prop = e.property or e.target
    if e.target == targets_atom:
        e.requestor.change_property(prop, Xatom.ATOM, 32, [targets_atom, utf8])
    elif e.target == utf8:
        e.requestor.change_property(prop, utf8, 8, text.encode())
    else:
        prop = X.NONE
    e.requestor.send_event(event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                                 target=e.target, property=prop))
    d.flush()


def manager(mode):
    d = display.Display()
    w = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard, manager_atom = atom(d, "CLIPBOARD"), atom(d, "CLIPBOARD_MANAGER")
    targets, utf8, save = atom(d, "TARGETS"), atom(d, "UTF8_STRING"), atom(d, "SAVE_TARGETS")
    w.set_selection_owner(manager_atom, X.CurrentTime)
    d.flush()
    print("ready", flush=True)
    kept = None
    while True:
        e = d.next_event()
        if e.type != X.SelectionRequest:
            continue
        if e.selection == manager_atom and e.target == save:
            if mode == "silent":
                continue
            # Fetches the text from the clipboard's owner, takes the clipboard,
            # then tells the program that it may go.
            w.convert_selection(clipboard, utf8, utf8, X.CurrentTime)
            d.flush()
            got = wait_event(d, lambda x: x.type == X.SelectionNotify and x.requestor == w, 3)
            if got is not None and got.property != X.NONE:
                value = w.get_full_property(utf8, X.AnyPropertyType)
                kept = bytes(value.value).decode() if value else ""
                w.set_selection_owner(clipboard, X.CurrentTime)
            e.requestor.send_event(event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                                         target=e.target, property=e.property))
            d.flush()
        elif e.selection == clipboard and kept is not None:
            serve(d, [w], kept, e, targets, utf8)


def churn(milliseconds, drop):
    d = display.Display()
    root = d.screen().root
    clipboard, targets, utf8 = atom(d, "CLIPBOARD"), atom(d, "TARGETS"), atom(d, "UTF8_STRING")
    windows = []
    print("ready", flush=True)
    next_change = 0
    while True:
        now = time.monotonic()
        if now >= next_change:
            w = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            w.set_selection_owner(clipboard, X.CurrentTime)
            windows.append(w)
            if len(windows) > 20:
                windows.pop(0).destroy()
            d.flush()
            next_change = now + milliseconds / 1000
        while d.pending_events():
            e = d.next_event()
            if e.type == X.SelectionRequest and not (drop and e.owner != windows[-1]):
                serve(d, windows, "churn", e, targets, utf8)
        select.select([d.fileno()], [], [], max(0, next_change - time.monotonic()))


def silent_owner():
    d = display.Display()
    w = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    w.set_selection_owner(atom(d, "CLIPBOARD"), X.CurrentTime)
    d.flush()
    print("ready", flush=True)
    asked = False
    while True:
        e = d.next_event()
        if e.type == X.SelectionRequest and not asked:
            asked = True
            print("asked", flush=True)


def silent_server(path):
    # Ended by a signal, it still takes its socket away.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(16)
    print("ready", flush=True)
    held = []
    try:
        while True:
            connection, _ = listener.accept()
            held.append(connection)
            print("connected", flush=True)
    finally:
        os.unlink(path)


def key(code, modifier=None):
    from Xlib.ext import xtest
    d = display.Display()
    if modifier:
        xtest.fake_input(d, X.KeyPress, modifier)
    xtest.fake_input(d, X.KeyPress, code)
    xtest.fake_input(d, X.KeyRelease, code)
    if modifier:
        xtest.fake_input(d, X.KeyRelease, modifier)
    d.sync()
    print("pressed")


def frames(window):
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    d = display.Display()
    w = d.create_resource_object("window", window)
    w.change_attributes(event_mask=X.StructureNotifyMask)
    d.sync()
    print("ready", flush=True)
    while True:
        e = d.next_event()
        if e.type == X.ConfigureNotify and e.window.id == window:
            print(e.x, e.y, e.width, e.height, flush=True)


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "multiple":
        multiple(int(args[0]))
    elif command == "manager":
        manager(args[0])
    elif command == "churn":
        churn(float(args[0]), len(args) > 1 and args[1] == "drop")
    elif command == "silent-owner":
        silent_owner()
    elif command == "silent-server":
        silent_server(args[0])
    elif command == "frames":
        frames(int(args[0], 0))
    elif command == "key":
        key(int(args[0]), int(args[1]) if len(args) > 1 else None)
    else:
        sys.exit("unknown command " + command)
