#!/usr/bin/python3
"""Seals the linked page: its Content-Security-Policy (in the page's head)
names its one script and its one style by their SHA-256, so that the page
runs what it was built with and nothing else.

Usage: seal_page.py LINKED_PAGE SEALED_PAGE
The policy's 'page-scripts' and 'page-styles' stand for those hashes.
"""
import base64
import hashlib
import re
import sys


def hashes(html, element):
    """The CSP source of each inline element's text, in order."""
    texts = re.findall(r"<%s>(.*?)</%s>" % (element, element), html, re.S)
    if not texts:
        raise SystemExit("seal_page.py: the page has no <%s>" % element)
    return " ".join("'sha256-%s'" % base64.b64encode(hashlib.sha256(t.encode()).digest()).decode()
                    for t in texts)


def main():
    linked, sealed = sys.argv[1:]
    with open(linked, encoding="utf-8", newline="") as page:
        html = page.read()
    for placeholder, element in (("'page-scripts'", "script"), ("'page-styles'", "style")):
        if html.count(placeholder) != 1:
            raise SystemExit("seal_page.py: the page's policy does not name %s once" % placeholder)
        html = html.replace(placeholder, hashes(html, element))
    with open(sealed, "w", encoding="utf-8", newline="") as page:
        page.write(html)


main()
