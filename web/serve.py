#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the browser version's folder as a static host would: gzip for text, WebAssembly and
the like when the browser accepts it, an ETag from each file's content, and the headers the site's `_headers` file gives each path
(make_site.py writes it, in the form static hosts read: its content security policy and other
safety headers, a year for the files whose names hold their content's hash, and the page, its
service worker and its manifest revalidated on every visit). No folder is listed, and `_headers`
itself is not served. Prints "port N" once it listens.

An error response is not kept, as a static host does not keep it: a file missing now (a load
that failed) is asked for again when the page tries again.

With HT_CSP_REPORTS set, the policy also asks the browser to report each violation to the server,
which prints it as one line, "csp-report JSON" (the page tests fail on any).

usage: serve.py SITE_DIR [PORT] [ADDRESS]   (PORT 0 lets the system choose)
"""
import fnmatch
import functools
import gzip
import hashlib
import http.server
import os
import sys
import urllib.parse

COMPRESSED = {".html", ".js", ".mjs", ".css", ".json", ".webmanifest", ".wasm", ".svg", ".txt", ""}
REPORTS = "/csp-report"


def read_headers(path):
    """`_headers` as [(path pattern, [(name, value)…])…]: a line that does not start with a space
    is a path, possibly with '*', and the indented lines under it are its headers."""
    rules = []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if not line[0].isspace():
                rules.append((line.strip(), []))
            elif rules:
                name, _, value = line.strip().partition(":")
                rules[-1][1].append((name.strip(), value.strip()))
    return rules


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".woff2": "font/woff2", ".mjs": "text/javascript"}
    # (path, inode, modification time, size) -> (content hash, bytes, gzipped bytes or None): each
    # file is read and compressed once per version.
    files = {}
    # (inode, modification time) of the `_headers` read last, and its rules: a deploy replaces it.
    rules = (None, [])

    def site_headers(self):
        """The headers of `_headers` for this request's path, a later rule's over an earlier's."""
        path = os.path.join(self.directory, "_headers")
        try:
            stat = os.stat(path)
            key = (stat.st_ino, stat.st_mtime_ns)
            if Handler.rules[0] != key:
                Handler.rules = (key, read_headers(path))
        except FileNotFoundError:
            Handler.rules = (None, [])
        wanted = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        headers = {}
        for pattern, lines in Handler.rules[1]:
            if fnmatch.fnmatchcase(wanted, pattern):
                headers.update(lines)
        return headers

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def end_headers(self):
        for name, value in self.site_headers().items():
            if name == "Cache-Control" and self.status >= 400:
                continue
            if name == "Content-Security-Policy" and os.environ.get("HT_CSP_REPORTS"):
                value += f"; report-uri {REPORTS}"
            self.send_header(name, value)
        super().end_headers()

    def translate_path(self, path):
        # The site's own settings are no file of the site.
        if os.path.basename(urllib.parse.urlsplit(path).path) == "_headers":
            return os.path.join(self.directory, "_headers", "not-served")
        return super().translate_path(path)

    def list_directory(self, path):
        self.send_error(404)
        return None

    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0))
        body = self.rfile.read(length)
        if self.path != REPORTS or not os.environ.get("HT_CSP_REPORTS"):
            self.send_error(405)
            return
        print("csp-report " + body.decode("utf-8", "replace").replace("\n", " "), flush=True)
        self.send_response(204)
        self.end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and urllib.parse.urlsplit(self.path).path.endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            # A folder's address without its slash is sent there; anything else is not found.
            return super().send_head()
        stat = os.stat(path)
        key = (path, stat.st_ino, stat.st_mtime_ns, stat.st_size)
        if key not in self.files:
            with open(path, "rb") as source:
                data = source.read()
            tag = hashlib.sha256(data).hexdigest()[:20]
            packed = gzip.compress(data, 9, mtime=0) if os.path.splitext(path)[1] in COMPRESSED else None
            self.files[key] = (tag, data, packed)
        tag, data, packed = self.files[key]
        compressed = packed is not None and "gzip" in self.headers.get("Accept-Encoding", "")
        # A validator of the content, as static hosts send: a modification time within the same
        # second as the version before would pass a new version off as the old one.
        etag = f'"{tag}{"-gzip" if compressed else ""}"'
        if etag in (value.strip() for value in self.headers.get("If-None-Match", "").split(",")):
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            return None
        body = packed if compressed else data
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if compressed:
            self.send_header("Content-Encoding", "gzip")
        if packed is not None:
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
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
