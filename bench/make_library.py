#!/usr/bin/env python3
"""Writes a library data file of BOOKS books with CHAPTERS chapters each, in
exactly the form the program writes (so it reads completely), with the values
a rendered chapter has. Usage: make_library.py BOOKS CHAPTERS > quill.dat"""
import sys

FIELDS = ["ch_num", "ch_title", "ch_desc", "ch_voice_name", "ch_voice_quality", "ch_voice_speed",
          "ch_voice_vol", "ch_input_url", "ch_input_txt", "ch_input_file", "ch_output_file",
          "ch_output_format", "ch_stat_sz_txt", "ch_stat_sz_wav", "ch_stat_sz_mp3", "ch_stat_time_wav",
          "ch_stat_ttc_wav", "ch_stat_time_mp3", "ch_stat_ttc_mp3"]


def line(out, indent, tag, value):
    out.append(f"{indent}<{tag}>{value or ' '}</{tag}>\r\n")


def main():
    books, chapters = int(sys.argv[1]), int(sys.argv[2])
    folder = "/home/reader/AudioBooks"
    write = sys.stdout.buffer.write
    write(b"<shelf>\r\n")
    for b in range(1, books + 1):
        out = ["<book>\r\n"]
        for tag, value in (("bk_title", f"Book_{b}"), ("bk_author", "Reader"), ("bk_dir", folder),
                           ("chNamePrefix", f"Book_{b}_Chapter_")):
            line(out, "  ", tag, value)
        for c in range(chapters):
            title = f"Book_{b}_Chapter_{c}"
            values = {
                "ch_title": title, "ch_voice_name": "English (Great Britain)",
                "ch_voice_quality": "22kHz 16 Bit Mono", "ch_voice_speed": "0", "ch_voice_vol": "100",
                "ch_input_url": f"https://www.example.org/texts/book{b}/chapter{c}.html",
                "ch_input_txt": f"{folder}/{title}.txt", "ch_output_file": f"{folder}/Book_{b}Chapter_{c}.mp3",
                "ch_output_format": "mp3", "ch_stat_sz_txt": "48,213", "ch_stat_sz_wav": "12,345,678",
                "ch_stat_sz_mp3": "1,234,567", "ch_stat_time_wav": "3/7/05 14:02:09",
                "ch_stat_ttc_wav": "0Day,00 hr,01mm,05s", "ch_stat_time_mp3": "3/7/05 14:03:14",
                "ch_stat_ttc_mp3": "0Day,00 hr,00mm,31s",
            }
            out.append("<chapter>\r\n")
            for field in FIELDS:
                line(out, "    ", field, values.get(field, ""))
            out.append("</chapter>\r\n")
        out.append("</book>\r\n")
        write("".join(out).encode())
    write(b"</shelf>\r\n")


if __name__ == "__main__":
    main()
