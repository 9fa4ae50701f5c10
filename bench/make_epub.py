#!/usr/bin/env python3
"""Writes an EPUB 3 book of about BYTES bytes of text (default 1 MB) in CHAPTERS
chapters (default 40): paragraphs, headings, note references, page numbers and
a navigation document, as published books have them.
Usage: make_epub.py OUT.epub [BYTES] [CHAPTERS]"""
import random
import sys
import zipfile

WORDS = (
    "the quick brown fox jumps over a lazy dog while seven wizards quietly judge boxing matches "
    "under pale moonlight near old rivers and she remembered every letter her grandmother wrote "
    "about winter mornings in the valley when bread was warm and the church bells rang twice"
).split()


def paragraph(rng: random.Random) -> str:
    words = [rng.choice(WORDS) for _ in range(rng.randint(40, 120))]
    words[0] = words[0].capitalize()
    return " ".join(words) + "."


def main() -> None:
    out = sys.argv[1]
    target = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    chapters = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    rng = random.Random(7)
    per_chapter = target // chapters
    book = zipfile.ZipFile(out, "w")
    book.writestr("mimetype", "application/epub+zip", compress_type=zipfile.ZIP_STORED)
    book.writestr("META-INF/container.xml",
                  '<?xml version="1.0"?><container version="1.0" '
                  'xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>'
                  '<rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>'
                  "</rootfiles></container>")
    items, refs, nav = [], [], []
    page = 1
    for number in range(1, chapters + 1):
        body, size = [f"<h2>Chapter {number}</h2>"], 0
        while size < per_chapter:
            text = paragraph(rng)
            size += len(text) + 1
            if rng.random() < 0.1:
                text += f'<a epub:type="noteref" href="#n{page}">{page}</a>'
            body.append(f"<p>{text}</p>")
            if rng.random() < 0.05:
                body.append(f'<span epub:type="pagebreak" id="p{page}">{page}</span>')
                page += 1
        name = f"chapter{number:03}.xhtml"
        book.writestr("OEBPS/" + name,
                      '<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml" '
                      'xmlns:epub="http://www.idpf.org/2007/ops"><head><title>Chapter</title></head><body>'
                      + "\n".join(body) + "</body></html>", compress_type=zipfile.ZIP_DEFLATED)
        items.append(f'<item id="c{number}" href="{name}" media-type="application/xhtml+xml"/>')
        refs.append(f'<itemref idref="c{number}"/>')
        nav.append(f'<li><a href="{name}">Chapter {number}</a></li>')
    book.writestr("OEBPS/nav.xhtml",
                  '<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml" '
                  'xmlns:epub="http://www.idpf.org/2007/ops"><head><title>Contents</title></head><body>'
                  '<nav epub:type="toc"><ol>' + "".join(nav) + "</ol></nav></body></html>")
    book.writestr("OEBPS/content.opf",
                  '<?xml version="1.0" encoding="UTF-8"?>\n<package xmlns="http://www.idpf.org/2007/opf" '
                  'version="3.0" unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">'
                  '<dc:identifier id="id">bench</dc:identifier><dc:title>Benchmark Book</dc:title>'
                  "<dc:creator>Nobody</dc:creator><dc:language>en</dc:language></metadata><manifest>"
                  '<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>'
                  + "".join(items) + "</manifest><spine>" + "".join(refs) + "</spine></package>",
                  compress_type=zipfile.ZIP_DEFLATED)
    book.close()


if __name__ == "__main__":
    main()
