#!/usr/bin/python3
"""Makes the page's folder from the linked page: index.html with its
WebAssembly gzipped and its Content-Security-Policy sealed, the files it
comes with (its manifest, its icons), and sw.js, its service worker, which
keeps them all for playing offline in a cache named by their content.

Usage: make_page_folder.py ZOPFLI LINKED_PAGE WORKER FOLDER FILE...
ZOPFLI is the zopfli program, which gzips the WebAssembly. WORKER is sw.js
with BUILD and FILES to fill in. In the page's policy, 'page-scripts' and
'page-styles' stand for the hashes of its script and style.
"""
import base64
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile


def sha256(data):
    return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()


def hashes(html, element):
    """The CSP source of each inline element's text, in order."""
    texts = re.findall(r"<%s\b[^>]*>(.*?)</%s>" % (element, element), html, re.S)
    if not texts:
        raise SystemExit("make_page_folder.py: the page has no <%s>" % element)
    return " ".join("'%s'" % sha256(t.encode()) for t in texts)


def sealed(html):
    """The page with its script's and style's hashes in its policy."""
    for placeholder, element in (("'page-scripts'", "script"), ("'page-styles'", "style")):
        if html.count(placeholder) != 1:
            raise SystemExit("make_page_folder.py: the page's policy does not name %s once" % placeholder)
        html = html.replace(placeholder, hashes(html, element))
    return html


# The program as base64: a data URL, or (emscripten 4.0.18 and later) the
# argument of its decoder.
MODULE = re.compile(r"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)|base64Decode\([\"']([A-Za-z0-9+/=]+)[\"']\)")


def packed(html, zopfli):
    """The page with its WebAssembly, the one data URL emscripten put in
    it, gzipped by zopfli (src/platform/web/module.js inflates it)."""
    modules = [a or b for a, b in MODULE.findall(html)]
    if len(modules) != 1:
        raise SystemExit("make_page_folder.py: the page holds %d modules, not one" % len(modules))
    module = base64.b64decode(modules[0])
    if not module.startswith(b"\0asm"):
        raise SystemExit("make_page_folder.py: the page's data URL holds no WebAssembly")
    with tempfile.NamedTemporaryFile(suffix=".wasm") as file:
        file.write(module)
        file.flush()
        gzipped = subprocess.run([zopfli, "-c", file.name], stdout=subprocess.PIPE, check=True).stdout
    return html.replace(modules[0], base64.b64encode(gzipped).decode())


def worker(template, files):
    """sw.js for the files (name: bytes): each with its hash, which the
    worker has the browser check, and the build named by them all (the
    worker names its cache by the build and its scope)."""
    listed = [[name, sha256(data)] for name, data in sorted(files.items())]
    build = "zorvanta-" + hashlib.sha256(json.dumps(listed).encode()).hexdigest()[:16]
    return template.replace("'BUILD'", json.dumps(build)).replace("'FILES'", json.dumps(listed))


def main():
    zopfli, linked, template, folder, *others = sys.argv[1:]
    with open(linked, encoding="utf-8", newline="") as page:
        files = {"index.html": sealed(packed(page.read(), zopfli)).encode()}
    for path in others:
        with open(path, "rb") as f:
            files[os.path.basename(path)] = f.read()
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    with open(template, encoding="utf-8") as f:
        text = worker(f.read(), files)
    with open(os.path.join(folder, "sw.js"), "w", encoding="utf-8", newline="") as f:
        f.write(text)


main()
