#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the browser version's folder as a static host would: gzip for text, WebAssembly and
the like when the browser accepts it, and cache headers.

The page, its service worker and its manifest are revalidated on every visit (no-cache), so a new
version is seen at once; everything else may be kept an hour, and the service worker holds the
whole game for offline play anyway; an error response is not kept. Prints "port N" once it listens.

usage: serve.py SITE_DIR [PORT] [ADDRESS]   (PORT 0 lets the system choose)
"""
import functools
import gzip
import http.server
import os
import sys

COMPRESSED = {".html", ".js", ".mjs", ".css", ".json", ".webmanifest", ".wasm", ".svg", ".txt", ""}
REVALIDATED = {"index.html", "sw.js", "manifest.webmanifest"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".woff2": "font/woff2", ".mjs": "text/javascript"}
    # (path, modification time) -> gzipped bytes: each file is compressed once per version.
    packed = {}

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def end_headers(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        name = os.path.basename(path)
        # An error is not kept, as a static host does not keep it: a file missing now (a load
        # that failed) is asked for again when the page tries again.
        if self.status < 400:
            self.send_header("Cache-Control",
                             "no-cache" if name in REVALIDATED else "public, max-age=3600")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if (not accepts or os.path.splitext(path)[1] not in COMPRESSED
                or not os.path.isfile(path) or "If-Modified-Since" in self.headers):
            return super().send_head()
        stat = os.stat(path)
        key = (path, stat.st_mtime_ns)
        if key not in self.packed:
            with open(path, "rb") as source:
                self.packed[key] = gzip.compress(source.read(), 9, mtime=0)
        body = self.packed[key]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.end_headers()
        return _Bytes(body)

    def log_message(self, *args):
        if os.environ.get("HT_SERVE_LOG"):
            super().log_message(*args)


class _Bytes:
    """What send_head returns: a readable body that copyfile() can send and close."""

    def __init__(self, data):
        self.data = data

    def read(self, size=-1):
        data, self.data = (self.data, b"") if size < 0 else (self.data[:size], self.data[size:])
        return data

    def close(self):
        pass


def main():
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    address = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    handler = functools.partial(Handler, directory=site)
    with http.server.ThreadingHTTPServer((address, port), handler) as server:
        print(f"Serving on {address} port {server.server_address[1]}", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
