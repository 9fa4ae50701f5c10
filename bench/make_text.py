#!/usr/bin/env python3
"""Writes a deterministic English text of N words to standard output."""
import random
import sys

WORDS = (
    "the quick brown fox jumps over a lazy dog while seven wizards quietly judge boxing matches "
    "under pale moonlight near old rivers and she remembered every letter her grandmother wrote "
    "about winter mornings in the valley when bread was warm and the church bells rang twice"
).split()


def main() -> None:
    count = int(sys.argv[1])
    rng = random.Random(7)
    out = []
    sentence = 0
    for index in range(count):
        word = rng.choice(WORDS)
        if sentence == 0:
            word = word.capitalize()
        sentence += 1
        if sentence >= rng.randint(8, 16) or index == count - 1:
            word += "."
            sentence = 0
        out.append(word)
        if index % 120 == 119:
            out.append("\n")
    sys.stdout.write(" ".join(out).replace(" \n ", "\n") + "\n")


if __name__ == "__main__":
    main()
