#!/usr/bin/env python3
"""Writes one large HTML page of about MEGABYTES MB as a browser saves a long
page into one file: twelve chapters of paragraphs with some inline markup,
between them inline scripts, styles and pictures (data: addresses), which make
up all but TEXT_SHARE (default 0.1) of the page. TEXT_SHARE 1 makes a
text-heavy page: the chapters' paragraphs and nothing else.
Usage: make_html_page.py PATH MEGABYTES [TEXT_SHARE]"""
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
    target = int(megabytes * 1_000_000)
    rng = random.Random(11)
    pool = [paragraph(rng) for _ in range(4000)]
    blocks = inline_blocks(rng)
    written = text = 0
    with open(path, "w", encoding="utf-8") as out:
        head = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>A Long Page</title></head><body>\n"
        out.write(head)
        written += len(head)
        index = 0
        for chapter in range(1, 13):
            heading = f"<h2>Chapter {chapter}</h2>\n"
            out.write(heading)
            written += len(heading)
            while written < target * chapter // 12:
                if text < share * written:
                    piece = pool[index % len(pool)]
                    text += len(piece)
                else:
                    piece = blocks[index % len(blocks)]
                index += 1
                out.write(piece)
                written += len(piece)
        out.write("</body></html>\n")


if __name__ == "__main__":
    main()
