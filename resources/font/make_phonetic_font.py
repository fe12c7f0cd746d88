#!/usr/bin/python3
"""Builds the phonetic font Kvtphone.ttf ("HMPhone KVT") from DejaVu Sans.

The stored transcriptions spell phonetic symbols with ASCII stand-ins; this
font draws each stand-in as its symbol and every other character as DejaVu
Sans draws it. The symbol code points keep their own glyphs as well.

Usage: make_phonetic_font.py SOURCE.ttf OUTPUT.ttf
"""

import os
import sys
import tempfile

from fontTools.ttLib import TTFont

FAMILY = "HMPhone KVT"
POSTSCRIPT = "HMPhoneKVT"

# ASCII stand-in -> phonetic symbol it is drawn as.
MAPPING = {
    "A": 0x00E6,  # æ
    "B": 0x0251,  # ɑ
    "C": 0x0254,  # ɔ
    "E": 0x0259,  # ə
    "F": 0x0283,  # ʃ
    "I": 0x026A,  # ɪ
    "M": 0x026A,  # ɪ
    "J": 0x02A4,  # ʤ
    "Z": 0x0292,  # ʒ
    "L": 0x02D0,  # ː
    "N": 0x014B,  # ŋ
    "P": 0x028A,  # ʊ
    "Q": 0x03B8,  # θ
    "R": 0x00F0,  # ð
    "T": 0x028C,  # ʌ
    "V": 0x025C,  # ɜ
    "W": 0x025B,  # ɛ
    "5": 0x02C8,  # ˈ
    "\\": 0x02CC,  # ˌ
}


def remap_cmap(font):
    best = font.getBestCmap()
    targets = {}
    for code, symbol in MAPPING.items():
        glyph = best.get(symbol)
        if glyph is None:
            raise SystemExit(f"source font has no glyph for U+{symbol:04X}")
        targets[ord(code)] = glyph
    for table in font["cmap"].tables:
        # Every subtable that maps ASCII codes (Unicode and Mac Roman alike).
        for code, glyph in targets.items():
            if code in table.cmap:
                table.cmap[code] = glyph


def rename(font, source_version):
    derived = (
        f"{FAMILY} is derived from DejaVu Sans {source_version}: some ASCII letters, "
        "the digit 5 and the backslash are drawn as phonetic symbols. Distributed under the "
        "DejaVu Sans licence (Bitstream Vera and Arev terms) kept below."
    )
    names = font["name"]
    for record in list(names.names):
        nid = record.nameID
        if nid in (1, 16):
            value = FAMILY
        elif nid == 3:
            value = f"{FAMILY}; derived from DejaVu Sans {source_version}"
        elif nid == 4:
            value = FAMILY
        elif nid == 6:
            value = POSTSCRIPT
        else:
            continue
        names.setName(value, nid, record.platformID, record.platEncID, record.langID)
    for platform, encoding, language in ((1, 0, 0), (3, 1, 0x409)):
        names.setName(derived, 10, platform, encoding, language)


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    source, output = argv[1], argv[2]
    # Keep the source's timestamps so the same input gives the same bytes.
    font = TTFont(source, recalcTimestamp=False)
    version = font["name"].getDebugName(5) or "unknown version"
    version = version.replace("Version ", "")
    remap_cmap(font)
    rename(font, version)
    folder = os.path.dirname(os.path.abspath(output))
    os.makedirs(folder, exist_ok=True)
    # Write beside the target and rename, so a failed run leaves no half font.
    fd, temp = tempfile.mkstemp(suffix=".ttf", dir=folder)
    os.close(fd)
    try:
        font.save(temp)
        os.chmod(temp, 0o644)
        os.replace(temp, output)
    except BaseException:
        os.unlink(temp)
        raise


if __name__ == "__main__":
    main(sys.argv)
