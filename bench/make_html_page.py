#!/usr/bin/env python3
"""Writes one large HTML page of about MEGABYTES MB as a browser saves a long
page into one file: twelve chapters of paragraphs with some inline markup,
between them inline scripts, styles and pictures (data: addresses), which make
up all but TEXT_SHARE (default 0.1) of the page. TEXT_SHARE 1 makes a
text-heavy page: the chapters' paragraphs and nothing else. CHAPTERS "many"
makes a book page instead: a chapter every 40 kB, a contents list of links to
them, and a note link after every paragraph.
Usage: make_html_page.py PATH MEGABYTES [TEXT_SHARE [CHAPTERS]]"""
import base64
import random
import sys

# The same words as the benchmark's books, from the script beside this one.
from make_epub import WORDS


def paragraph(rng: random.Random) -> str:
    words = [rng.choice(WORDS) for _ in range(rng.randint(60, 140))]
    words[0] = words[0].capitalize()
    words[rng.randrange(len(words))] = f"<em>{rng.choice(WORDS)}</em>"
    return "<p>" + " ".join(words) + ".</p>\n"


def inline_blocks(rng: random.Random) -> list:
    picture = base64.b64encode(rng.randbytes(150_000)).decode()
    script = "var data = [" + ",".join(str(rng.randrange(10**6)) for _ in range(60_000)) + "];"
    style = "".join(f".c{i} {{ margin: {i % 7}px; color: #{i % 4096:03x}; }}\n" for i in range(12_000))
    return [f'<p><img alt="" src="data:image/png;base64,{picture}"></p>\n',
            f"<script>{script}</script>\n", f"<style>{style}</style>\n"]


def main() -> None:
    path, megabytes = sys.argv[1], float(sys.argv[2])
    share = float(sys.argv[3]) if len(sys.argv) > 3 else 0.1
    book = len(sys.argv) > 4 and sys.argv[4] == "many"
    target = int(megabytes * 1_000_000)
    chapters = max(2, target // 40_000) if book else 12
    rng = random.Random(11)
    pool = [paragraph(rng) for _ in range(4000)]
    blocks = inline_blocks(rng)
    written = text = 0
    with open(path, "w", encoding="utf-8") as out:
        head = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>A Long Page</title></head><body>\n"
        out.write(head)
        written += len(head)
        if book:
            contents = "".join(f'<p><a href="#c{c}">Chapter {c}</a></p>\n' for c in range(1, chapters + 1))
            out.write(contents)
            written += len(contents)
        index = 0
        for chapter in range(1, chapters + 1):
            anchor = f' id="c{chapter}"' if book else ""
            heading = f"<h2{anchor}>Chapter {chapter}</h2>\n"
            out.write(heading)
            written += len(heading)
            while written < target * chapter // chapters:
                if text < share * written:
                    piece = pool[index % len(pool)]
                    if book:
                        piece = piece.replace("</p>", f' <a href="#n{index}" id="r{index}">{index}</a></p>')
                    text += len(piece)
                else:
                    piece = blocks[index % len(blocks)]
                index += 1
                out.write(piece)
                written += len(piece)
        out.write("</body></html>\n")


if __name__ == "__main__":
    main()
