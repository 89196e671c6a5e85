#!/usr/bin/env python3
"""Serves one folder over HTTP on 127.0.0.1 only, for playing and testing the browser game.

    serve.py FOLDER [--port N] [--missing NAME]...

The port is N, or a free one chosen by the system when N is 0 (the default); the first line
written is "port N" once the server listens. Every answer says not to cache it, so a rebuilt
game is what a reload gets. --missing answers 404 for that file name, as a server that lacks
it would: the page must then say which of the game's files did not come.
"""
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
    }
    missing = frozenset()

    def send_head(self):
        name = self.path.split("?", 1)[0].rsplit("/", 1)[-1]
        if name in self.missing:
            self.send_error(404, "Left out on purpose")
            return None
        return super().send_head()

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
    args = parser.parse_args()
    handler = type("Served", (Handler,), {"missing": frozenset(args.missing)})
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", args.port), functools.partial(handler, directory=args.folder))
    print(f"port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
