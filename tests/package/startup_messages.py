#!/usr/bin/python3
"""Prints the startup-notification messages that X clients send to the root
window (_NET_STARTUP_INFO_BEGIN, then _NET_STARTUP_INFO for the rest), one
message a line, as they complete. Prints "ready" once it listens. Ends after
`seconds`, or as soon as a "remove:" message has been seen.

    startup_messages.py SECONDS
"""
import sys
import time

from Xlib import X, display


def main():
    limit = float(sys.argv[1]) if len(sys.argv) > 1 else 30
    d = display.Display()
    root = d.screen().root
    begin = d.intern_atom('_NET_STARTUP_INFO_BEGIN')
    more = d.intern_atom('_NET_STARTUP_INFO')
    root.change_attributes(event_mask=X.PropertyChangeMask)
    d.sync()
    print('ready', flush=True)
    # A message comes in pieces of 20 bytes, each sender's pieces tagged with
    # its own window, and ends with a zero byte.
    pending = {}
    end = time.monotonic() + limit
    while time.monotonic() < end:
        while d.pending_events():
            e = d.next_event()
            if e.type != X.ClientMessage or e.client_type not in (begin, more):
                continue
            fmt, data = e.data
            if fmt != 8:
                continue
            piece = bytes(data)
            if e.client_type == begin:
                pending[e.window.id] = b''
            elif e.window.id not in pending:
                continue
            text = pending[e.window.id] + piece
            if b'\0' in text:
                message = text.split(b'\0', 1)[0].decode('utf-8', 'replace')
                del pending[e.window.id]
                print(message, flush=True)
                if message.startswith('remove:'):
                    return 0
            else:
                pending[e.window.id] = text
        time.sleep(0.01)
    return 0


if __name__ == '__main__':
    sys.exit(main())
