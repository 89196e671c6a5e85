#!/usr/bin/env python3
"""Serves one folder over HTTP on 127.0.0.1 only, for playing and testing the browser game.

    serve.py FOLDER [--port N] [--missing NAME]... [--stall NAME]... [--short NAME]...

The port is N, or a free one chosen by the system when N is 0 (the default); the first line
written is "port N" once the server listens. Every answer says not to cache it, so a rebuilt
game is what a reload gets. For the page's tests of a network that fails: --missing answers
404 for that file name, as a server that lacks it would; --stall sends the file's first 100 KB
and then nothing more, as a connection that hangs; --short sends all but the file's last
bytes, as a copy on the server that was cut short. The page must then say which of the game's
files did not come whole.
"""
import threading
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".webmanifest": "application/manifest+json",
    }
    missing = frozenset()
    stalled = frozenset()
    shortened = frozenset()
    STALL_AFTER = 100 * 1024
    # Ends the stalled answers when the server stops.
    stopping = threading.Event()

    def name(self):
        return self.path.split("?", 1)[0].rsplit("/", 1)[-1]

    def send_head(self):
        if self.name() in self.missing:
            self.send_error(404, "Left out on purpose")
            return None
        return super().send_head()

    def do_GET(self):
        name = self.name()
        if name not in self.stalled and name not in self.shortened:
            return super().do_GET()
        path = self.translate_path(self.path)
        with open(path, "rb") as file:
            data = file.read()
        if name in self.shortened:
            data = data[: len(data) * 9 // 10]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if name in self.shortened:
            self.wfile.write(data)
            return
        self.wfile.write(data[: self.STALL_AFTER])
        self.wfile.flush()
        self.stopping.wait()

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--missing", action="append", default=[])
    parser.add_argument("--stall", action="append", default=[])
    parser.add_argument("--short", action="append", default=[])
    args = parser.parse_args()
    handler = type("Served", (Handler,), {"missing": frozenset(args.missing),
                                          "stalled": frozenset(args.stall),
                                          "shortened": frozenset(args.short)})
    http.server.ThreadingHTTPServer.daemon_threads = True
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", args.port), functools.partial(handler, directory=args.folder))
    print(f"port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        Handler.stopping.set()
    return 0


if __name__ == "__main__":
    sys.exit(main())
