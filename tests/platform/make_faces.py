#!/usr/bin/python3
"""Faces for the face tests (face_test.cpp), made from the build's face
(ZORVANTA_FACE) with fontTools:

- strike-<bits>.ttf, for 1, 2, 4 and 8 bits a pixel: the printable ASCII
  characters, each advancing a whole em, with the cell's ascent and
  descent adding up to the em, so that the first size's em is 23 px high
  and 16 px wide, whole pixels; and an embedded bitmap strike of that
  size, in that depth, that holds "A". Beside it strike-<bits>.pgm: the
  coverage "A" has at that size, the strike's levels from none to all.
- unsizable.ttf: the whole face, its cell one font unit high (its ascent
  1, its descent 0): at the largest size an em of 41 x 2048 px, more than
  FreeType sizes a face to (65,535), which FreeType opens and cannot size.

Usage: make_faces.py FACE FOLDER
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The first size: its cell height, the em, and its average character width.
CELL_HEIGHT, CHAR_WIDTH = 23, 16
ASCENT, DESCENT = 1536, 512  # font units, of an em of 2048
# "A" in the strike: its box, its place from the pen on the baseline.
WIDTH, HEIGHT, BEARING_X, BEARING_Y = 10, 12, 2, 14


def level(row, column, levels):
    """The strike's pattern: every level from none to all, in each depth."""
    return (row * 37 + column * 101) % levels


def packed_rows(bits):
    """The strike's rows, bits a pixel, the first pixel in the high bits,
    each row a whole number of bytes."""
    rows = []
    for row in range(HEIGHT):
        value, count = 0, 0
        data = bytearray()
        for column in range(WIDTH):
            value = value << bits | level(row, column, 1 << bits)
            count += bits
            if count == 8:
                data.append(value)
                value, count = 0, 0
        if count:
            data.append(value << (8 - count))
        rows.append(data.hex())
    return rows


def strike_xml(bits, glyph):
    line = "".join('<%s value="%d"/>' % pair for pair in (
        ("ascender", ASCENT * CELL_HEIGHT // 2048), ("descender", -(DESCENT * CELL_HEIGHT // 2048)),
        ("widthMax", WIDTH), ("caretSlopeNumerator", 0), ("caretSlopeDenominator", 0), ("caretOffset", 0),
        ("minOriginSB", 0), ("minAdvanceSB", 0), ("maxBeforeBL", 0), ("minAfterBL", 0), ("pad1", 0), ("pad2", 0)))
    size = "".join('<%s value="%d"/>' % pair for pair in (
        ("colorRef", 0), ("startGlyphIndex", 0), ("endGlyphIndex", 0), ("ppemX", CHAR_WIDTH),
        ("ppemY", CELL_HEIGHT), ("bitDepth", bits), ("flags", 1)))
    metrics = "".join('<%s value="%d"/>' % pair for pair in (
        ("height", HEIGHT), ("width", WIDTH), ("BearingX", BEARING_X), ("BearingY", BEARING_Y),
        ("Advance", CHAR_WIDTH)))
    rows = "".join('<row value="%s"/>' % row for row in packed_rows(bits))
    return """<?xml version="1.0"?><ttFont>
<EBLC><header version="2.0"/><strike index="0"><bitmapSizeTable>
<sbitLineMetrics direction="hori">{line}</sbitLineMetrics><sbitLineMetrics direction="vert">{line}</sbitLineMetrics>
{size}</bitmapSizeTable>
<eblc_index_sub_table_1 imageFormat="1" firstGlyphIndex="0" lastGlyphIndex="0"><glyphLoc name="{glyph}"/>
</eblc_index_sub_table_1></strike></EBLC>
<EBDT><header version="2.0"/><strikedata index="0"><ebdt_bitmap_format_1 name="{glyph}">
<SmallGlyphMetrics>{metrics}</SmallGlyphMetrics>
<rowimagedata bitDepth="{bits}" width="{width}" height="{height}">{rows}</rowimagedata>
</ebdt_bitmap_format_1></strikedata></EBDT></ttFont>""".format(
        line=line, size=size, glyph=glyph, metrics=metrics, bits=bits, width=WIDTH, height=HEIGHT, rows=rows)


def ascii_face(source):
    """The printable ASCII characters of the face, each a whole em wide,
    the cell's ascent and descent an em together."""
    options = subset.Options()
    options.notdef_outline = True
    options.drop_tables.append("FFTM")  # FontForge's time stamps
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=range(0x20, 0x7F))
    subsetter.subset(font)
    em = font["head"].unitsPerEm
    assert em == ASCENT + DESCENT, em
    for name, (_, left) in font["hmtx"].metrics.items():
        font["hmtx"].metrics[name] = (em, left)
    font["OS/2"].usWinAscent, font["OS/2"].usWinDescent = ASCENT, DESCENT
    return font


def expected_coverage(bits):
    """The cell of "A" at the strike's size: its advance wide, the strike's
    pixels from the pen at its bearing, each level of bits scaled to 0-255."""
    height, width = CELL_HEIGHT, CHAR_WIDTH
    ascent = round(height * ASCENT / (ASCENT + DESCENT))
    cells = bytearray(width * height)
    for row in range(HEIGHT):
        for column in range(WIDTH):
            top = 1 << bits
            cells[(ascent - BEARING_Y + row) * width + BEARING_X + column] = \
                level(row, column, top) * 255 // (top - 1)
    return b"P5 %d %d 255\n" % (width, height) + bytes(cells)


def main(source, folder):
    os.makedirs(folder, exist_ok=True)
    for bits in (1, 2, 4, 8):
        font = ascii_face(source)
        glyph = font.getBestCmap()[ord("A")]
        xml = os.path.join(folder, "strike-%d.ttx" % bits)
        with open(xml, "w") as f:
            f.write(strike_xml(bits, glyph))
        font.importXML(xml)
        os.remove(xml)
        font.save(os.path.join(folder, "strike-%d.ttf" % bits))
        with open(os.path.join(folder, "strike-%d.pgm" % bits), "wb") as f:
            f.write(expected_coverage(bits))
    font = TTFont(source)
    font["OS/2"].usWinAscent, font["OS/2"].usWinDescent = 1, 0
    font.save(os.path.join(folder, "unsizable.ttf"))


if __name__ == "__main__":
    main(*sys.argv[1:])
