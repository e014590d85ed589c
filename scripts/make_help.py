#!/usr/bin/env python3
"""Builds the help pages help/<topic>.mht from the HTML sources in help/src/.

Each page becomes a MIME multipart/related file: the HTML part in quoted-printable (UTF-8), and
every image it references (src="images/...") as a base64 part with a Content-ID and a
Content-Location; the HTML refers to the image by its cid: address. The output is byte-for-byte
reproducible, so the generated files can be kept in the repository.

    python3 scripts/make_help.py [--check]

--check compares instead of writing and exits 1 when a generated page is out of date.
"""
import base64
import hashlib
import pathlib
import quopri
import re
import sys
import urllib.parse

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "help" / "src"
OUT = ROOT / "help"
LOCATION = "file:///help/"

TYPES = {".png": "image/png", ".gif": "image/gif", ".jpg": "image/jpeg", ".jpeg": "image/jpeg"}
IMG_SRC = re.compile(r'(<img\b[^>]*?\bsrc=")([^":]+)(")', re.IGNORECASE)


def wrap76(text):
    return "\r\n".join(text[i:i + 76] for i in range(0, len(text), 76))


def build(page):
    html = page.read_text(encoding="utf-8")
    stem = page.stem
    tag = hashlib.sha1(stem.encode("utf-8")).hexdigest()[:16]
    boundary = "----=_NextPart_" + tag
    here = LOCATION + urllib.parse.quote(stem) + ".htm"
    images = []

    def embed(match):
        rel = match.group(2)
        path = (SRC / rel).resolve()
        if SRC.resolve() not in path.parents or not path.is_file():
            raise SystemExit(f"{page.name}: image {rel} not found under help/src")
        if rel not in [r for r, _ in images]:
            images.append((rel, path))
        cid = f"{pathlib.PurePosixPath(rel).name}@{tag}"
        return match.group(1) + "cid:" + cid + match.group(3)

    html = IMG_SRC.sub(embed, html)
    body = quopri.encodestring(html.replace("\r\n", "\n").encode("utf-8")).decode("ascii")
    body = body.replace("\r\n", "\n").replace("\n", "\r\n")

    lines = [
        "MIME-Version: 1.0",
        f'Content-Type: multipart/related; type="text/html";',
        f'\tboundary="{boundary}"',
        "",
        "This is a multi-part message in MIME format.",
        "",
        f"--{boundary}",
        'Content-Type: text/html; charset="utf-8"',
        "Content-Transfer-Encoding: quoted-printable",
        f"Content-Location: {here}",
        "",
        body.rstrip("\r\n"),
    ]
    for rel, path in images:
        name = pathlib.PurePosixPath(rel).name
        ctype = TYPES.get(path.suffix.lower(), "application/octet-stream")
        lines += [
            "",
            f"--{boundary}",
            f"Content-Type: {ctype}",
            "Content-Transfer-Encoding: base64",
            f"Content-ID: <{name}@{tag}>",
            f"Content-Location: {LOCATION}{rel}",
            "",
            wrap76(base64.b64encode(path.read_bytes()).decode("ascii")),
        ]
    lines += ["", f"--{boundary}--", ""]
    return "\r\n".join(lines).encode("ascii")


def main():
    check = "--check" in sys.argv[1:]
    pages = sorted(SRC.glob("*.html"))
    if not pages:
        raise SystemExit("no help sources in help/src")
    stale = []
    for page in pages:
        data = build(page)
        target = OUT / (page.stem + ".mht")
        if check:
            if not target.is_file() or target.read_bytes() != data:
                stale.append(target.name)
        else:
            target.write_bytes(data)
            print(f"wrote {target.relative_to(ROOT)}")
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
