#!/usr/bin/python3
"""Writes one face of a font collection (.ttc) as a font file of its own.

Usage: extract_font_face.py COLLECTION INDEX OUTPUT
"""
import sys

from fontTools.ttLib import TTCollection


def main():
    collection, index, output = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    TTCollection(collection, lazy=True).fonts[index].save(output)


if __name__ == "__main__":
    main()
