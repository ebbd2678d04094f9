"""A go-between for X connections, for window tests that must land at a moment no outside
watcher reaches in time, and one X client to act from outside.

XProxy listens on a display of its own (the abstract socket an X client tries first) and
passes each connection through to a real X server. It can:
- hold a client's requests right after the one that makes a window of a given size ("made"),
  while the window is taken away, so that the client's next request, and any answer it waits
  for, comes after the taking, as early as anything can;
- hold a client's first request of an extension after the one that makes that window, before
  the server sees it ("extension", the extension's major opcode given): with GLX, the one that
  makes the window's GL context, so that the window is taken while the context is made; the
  client's own destroying of that window later goes to the server only with its next request,
  so the refusal comes where a busy server's would, after the client has moved on;
- hold a client's request to give that window the keyboard focus, before the server sees it
  ("focus"), while the window is taken off the screen, and tell when the server's refusal of it
  has been passed on;
- stop reading what its clients write, keeping their connections open, as the X server's side
  of a connection is in the instant before the server closes it: a client's next write is then
  refused (EPIPE) before it can read the connection's end.

It reads the X protocol only as far as it must: the client's opening and each request's length,
and, holding at the focus, the server's answers' lengths and errors.
"""
import ctypes
import os
import socket
import struct
import threading

CREATE_WINDOW = 1
DESTROY_WINDOW = 4
SET_INPUT_FOCUS = 42


def pad4(length):
    return (length + 3) & ~3


def receive(connection, size):
    """Exactly size bytes, or None at the connection's end."""
    data = b""
    while len(data) < size:
        try:
            piece = connection.recv(size - len(data))
        except OSError:
            return None
        if not piece:
            return None
        data += piece
    return data


class XProxy:
    def __init__(self, target, size=None, hold=None, extension=None):
        """target: the X server's display (":N"); size: (width, height) of the window watched;
        hold: when its client is held, "made", "extension" or "focus" (see above); extension:
        the major opcode of the extension whose request is held."""
        self.target = int(target.lstrip(":").split(".")[0])
        self.size = tuple(size) if size else None
        self.hold = hold
        self.extension = extension
        self.held = threading.Event()
        self.going_on = threading.Event()
        self.window = None
        self.lock = threading.Lock()
        self.clients = []
        self.deaf = False
        self.order = {}  # each server connection's byte order, as its client opened it
        self.opened = set()
        self.focus_refused = threading.Event()

    def __enter__(self):
        for number in range(1000 + os.getpid() % 4000, 6000):
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                listener.bind("\0/tmp/.X11-unix/X%d" % number)
            except OSError:
                listener.close()
                continue
            if os.path.exists("/tmp/.X11-unix/X%d" % number):
                listener.close()
                continue
            break
        else:
            raise RuntimeError("no free display for the proxy")
        listener.listen(16)
        self.listener = listener
        self.display = ":%d" % number
        threading.Thread(target=self.accept, daemon=True).start()
        return self

    def __exit__(self, *args):
        self.going_on.set()
        self.listener.close()
        with self.lock:
            for client, server in self.clients:
                for end in (client, server):
                    end.close()

    def accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                server.connect("/tmp/.X11-unix/X%d" % self.target)
            except OSError:
                client.close()
                continue
            with self.lock:
                self.clients.append((client, server))
            threading.Thread(target=self.requests, args=(client, server), daemon=True).start()
            threading.Thread(target=self.answers, args=(client, server), daemon=True).start()

    def answers(self, client, server):
        """What the server says goes to the client as it is; its end ends the client's connection."""
        read = self.read_answer if self.hold == "focus" else lambda server: server.recv(65536)
        while True:
            try:
                data = read(server)
            except OSError:
                data = None
            if not data:
                break
            try:
                client.sendall(data)
            except OSError:
                break
        try:
            client.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def read_answer(self, server):
        """The server's next answer whole: its opening, a reply, an event or an error."""
        if server not in self.opened:  # the opening, which answers the client's
            head = receive(server, 8)
            if head is None:
                return None
            self.opened.add(server)
            rest = receive(server, struct.unpack(self.order[server] + "H", head[6:8])[0] * 4)
            return None if rest is None else head + rest
        answer = receive(server, 32)
        if answer is None:
            return None
        order = self.order[server]
        kind = answer[0] & 0x7F
        if kind == 0 and answer[10] == SET_INPUT_FOCUS:
            self.focus_refused.set()
        if kind in (1, 35):  # a reply, or an extension's event, says what follows it
            rest = receive(server, struct.unpack(order + "I", answer[4:8])[0] * 4)
            return None if rest is None else answer + rest
        return answer

    def requests(self, client, server):
        head = receive(client, 12)
        if head is None:
            return self.end(server)
        order = "<" if head[0:1] == b"l" else ">"
        # Known before the opening goes on, so before the server answers it.
        self.order[server] = order
        name, data = struct.unpack(order + "HH", head[6:10])
        rest = receive(client, pad4(name) + pad4(data))
        if rest is None or not self.send(server, head + rest):
            return self.end(server)
        late = b""
        while True:
            request = receive(client, 4)
            if request is None:
                return self.end(server)
            length = struct.unpack(order + "H", request[2:4])[0] * 4
            if length == 0:  # a big request: its length follows, in a word of its own
                extra = receive(client, 4)
                if extra is None:
                    return self.end(server)
                request += extra
                length = struct.unpack(order + "I", extra)[0] * 4
            body = receive(client, length - len(request)) if length > len(request) else b""
            if body is None:
                return self.end(server)
            request += body
            if (self.hold == "focus" and request[0] == SET_INPUT_FOCUS and self.window and not self.held.is_set() and
                    struct.unpack(order + "I", request[4:8])[0] == self.window):
                self.held.set()
                self.going_on.wait()
            if (self.hold == "extension" and request[0] == self.extension and self.window and
                    not self.held.is_set()):
                self.held.set()
                self.going_on.wait()
            if (self.hold == "extension" and request[0] == DESTROY_WINDOW and self.held.is_set() and
                    struct.unpack(order + "I", request[4:8])[0] == self.window):
                late = request
                continue
            if not self.send(server, late + request):
                return self.end(server)
            late = b""
            if request[0] == CREATE_WINDOW and self.size and not self.window and len(request) >= 20:
                window, = struct.unpack(order + "I", request[4:8])
                if struct.unpack(order + "HH", request[16:20]) == self.size:
                    self.window = window
                    if self.hold == "made":
                        self.held.set()
                        self.going_on.wait()

    def send(self, server, data):
        try:
            server.sendall(data)
            return True
        except OSError:
            return False

    def end(self, server):
        if not self.deaf:
            try:
                server.shutdown(socket.SHUT_WR)
            except OSError:
                pass

    def wait_held(self, seconds):
        """The window watched, once its client is held; None after the seconds."""
        return self.window if self.held.wait(seconds) else None

    def go_on(self):
        self.going_on.set()

    def wait_focus_refused(self, seconds):
        """Whether the server's refusal of the held focus has been passed on, within the seconds."""
        return self.focus_refused.wait(seconds)

    def stop_reading(self):
        """Reads nothing more from any client: each one's next write is refused."""
        self.deaf = True
        with self.lock:
            for client, _ in self.clients:
                try:
                    client.shutdown(socket.SHUT_RD)
                except OSError:
                    pass


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_IGNORE = _ERROR_HANDLER(lambda display, error: 0)


def _open(display):
    """Xlib, errors ignored, and a connection to the display."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler(_IGNORE)
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open " + display)
    return x11, connection


def extension_opcode(display, name):
    """The major opcode of the X server's extension of that name, or None where it has none."""
    x11, connection = _open(display)
    x11.XQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_char_p] + [ctypes.POINTER(ctypes.c_int)] * 3
    opcode, event, error = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    found = x11.XQueryExtension(connection, name.encode(), ctypes.byref(opcode), ctypes.byref(event),
                                ctypes.byref(error))
    x11.XCloseDisplay(connection)
    return opcode.value if found else None


def take_window(display, window, how):
    """Takes the window away from outside, as another X client, once the X server has made it:
    "close" destroys it, "kill" closes its client's connection, "unmap" takes it off the screen
    ("map" puts it back). Returns once the server has done it."""
    x11, connection = _open(display)
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XKillClient.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XUnmapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    # Asked on another connection, the window is there once the server has taken the request
    # that makes it; each ask is a round trip.
    attributes = ctypes.create_string_buffer(512)
    for _ in range(1000000):
        if x11.XGetWindowAttributes(connection, window, attributes):
            break
    else:
        raise RuntimeError("the window 0x%x was never made" % window)
    {"close": x11.XDestroyWindow, "kill": x11.XKillClient, "unmap": x11.XUnmapWindow,
     "map": x11.XMapWindow}[how](connection, window)
    x11.XSync(connection, 0)
    x11.XCloseDisplay(connection)
