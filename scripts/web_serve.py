#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1: python's http.server, plus the .gz copies the build makes
(sent with Content-Encoding: gzip when the browser takes it) and the types WebAssembly needs.

    web_serve.py DIR [--port N]     (port 0 picks a free one; the address is printed)
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def send_head(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        gz = path + ".gz"
        if os.path.isfile(path) and os.path.isfile(gz) and "gzip" in self.headers.get("Accept-Encoding", ""):
            f = open(gz, "rb")
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(size))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return f
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("COACHWAY_WEB_LOG"):
            super().log_message(fmt, *args)


def make_server(directory, port=0):
    handler = functools.partial(Handler, directory=directory)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    ap = argparse.ArgumentParser(description="Serve the Coachway browser build on 127.0.0.1.")
    ap.add_argument("dir")
    ap.add_argument("--port", type=int, default=8080)
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "coachway.html")):
        sys.exit(f"web_serve: no coachway.html in {a.dir} (build the web preset first)")
    server = make_server(a.dir, a.port)
    print(f"Coachway in the browser: http://127.0.0.1:{server.server_address[1]}/coachway.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
