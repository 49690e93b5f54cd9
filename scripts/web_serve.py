"""Serves the web build on 127.0.0.1 with gzip, as a web host would: what
`bash scripts/web.sh serve` runs, and the web tests' server.

usage: python3 scripts/web_serve.py FOLDER [PORT]"""

import functools
import gzip
import http.server
import io
import os
import socketserver
import sys

# Types worth compressing; pictures are compressed already.
PACKED_TYPES = (".html", ".js", ".wasm", ".css", ".webmanifest", ".json", ".svg")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json"})
    # Each file's gzipped bytes, by path and time, made once.
    packed = {}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or not path.endswith(PACKED_TYPES) or not os.path.isfile(path):
            return super().send_head()
        stamp = os.stat(path).st_mtime_ns
        key = (path, stamp)
        if key not in self.packed:
            with open(path, "rb") as f:
                self.packed[key] = gzip.compress(f.read(), 9)
        body = self.packed[key]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        # Always asked again: the service worker keeps the page offline.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return io.BytesIO(body)


class QuietHandler(Handler):
    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A browser that closes a connection early (a page reloaded or
        # closed mid-answer) is no error of the server's.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def server(folder, port, quiet=False):
    handler = functools.partial(QuietHandler if quiet else Handler, directory=folder)
    httpd = Server(("127.0.0.1", port), handler)
    httpd.daemon_threads = True
    return httpd


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    httpd = server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8000)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
