#!/usr/bin/env python3
"""Packs a voice folder made by make_test_voice.py into an archive built to
harm whoever unpacks it, as a downloaded voice might be.

usage: make_hostile_archive.py KIND VOICE_FOLDER ARCHIVE

KIND:
  junk      the voice in a folder, with files no voice needs beside it
            (notes/readme.txt, zeros.bin of 1 MiB, a link) and dict/words.txt
  deep      the voice with espeak-ng-data/ nesting 3,000 folders deep
  many      the voice with 25,000 empty files in espeak-ng-data/
  sparse    the voice with espeak-ng-data/big: a sparse file of 1 TiB
            (GNU tar --sparse stores only its few data bytes)
  controls  the voice in a folder named "en\\nUS\\x1b[2J-x-low"

Archives are .tar.gz, written by Python's tarfile (GNU tar for "sparse").
"""
import io
import os
import subprocess
import sys
import tarfile
import tempfile


def add_voice(archive, folder, top):
    for name in sorted(os.listdir(folder)):
        archive.add(os.path.join(folder, name), arcname=f"{top}/{name}")


def add_bytes(archive, name, data=b"", kind=tarfile.REGTYPE):
    info = tarfile.TarInfo(name)
    info.type = kind
    info.size = len(data) if kind == tarfile.REGTYPE else 0
    info.mode = 0o755 if kind == tarfile.DIRTYPE else 0o644
    archive.addfile(info, io.BytesIO(data) if kind == tarfile.REGTYPE else None)


def main():
    kind, folder, out = sys.argv[1:4]
    top = "en_US-hostile-low"
    if kind == "sparse":
        with tempfile.TemporaryDirectory() as work:
            voice = os.path.join(work, top)
            subprocess.run(["cp", "-r", folder, voice], check=True)
            os.makedirs(os.path.join(voice, "espeak-ng-data"))
            with open(os.path.join(voice, "espeak-ng-data", "big"), "wb") as big:
                big.truncate(1 << 40)
                big.seek((1 << 40) - 5)
                big.write(b"end\n")
            subprocess.run(["tar", "--sparse", "-czf", out, "-C", work, top], check=True)
        return
    with tarfile.open(out, "w:gz", format=tarfile.PAX_FORMAT) as archive:
        if kind == "controls":
            add_voice(archive, folder, "en\nUS\x1b[2J-x-low")
            return
        add_voice(archive, folder, top)
        if kind == "junk":
            add_bytes(archive, f"{top}/notes", kind=tarfile.DIRTYPE)
            add_bytes(archive, f"{top}/notes/readme.txt", b"not a voice file\n")
            add_bytes(archive, f"{top}/zeros.bin", bytes(1 << 20))
            add_bytes(archive, f"{top}/dict", kind=tarfile.DIRTYPE)
            add_bytes(archive, f"{top}/dict/words.txt", b"word 1\n")
            link = tarfile.TarInfo(f"{top}/passwd")
            link.type = tarfile.SYMTYPE
            link.linkname = "/etc/passwd"
            archive.addfile(link)
        elif kind == "deep":
            path = f"{top}/espeak-ng-data"
            for _ in range(3000):
                path += "/d"
                add_bytes(archive, path, kind=tarfile.DIRTYPE)
            add_bytes(archive, path + "/leaf.txt", b"deep\n")
        elif kind == "many":
            add_bytes(archive, f"{top}/espeak-ng-data", kind=tarfile.DIRTYPE)
            for i in range(25000):
                add_bytes(archive, f"{top}/espeak-ng-data/f{i}")
        else:
            sys.exit(f"unknown kind {kind}")


if __name__ == "__main__":
    main()
