#!/usr/bin/python3
"""Draws the PNG icons in packaging/icons/ to the geometry of
packaging/icons/zorvanta.svg, the 48 px one again as raw RGBA bytes, which
the build makes the window's icon, the Windows program's icon,
zorvanta.ico, each of its sizes drawn alike, and the page's as an app: at
192 and 512 pixels, a maskable one (the black to every edge, the drawing
within the circle a phone's mask keeps) and one for Safari's home screen
(opaque: it rounds the corners itself)."""
import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def draw(size, full_bleed=False, drawing=1.0):
    """The icon at size pixels; with full_bleed, black to every edge, the
    drawing at the scale drawing about the middle."""
    scale = 4  # drawn large, then reduced, for smooth edges
    k = size * scale / 256
    image = Image.new("RGBA", (size * scale, size * scale), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    box = lambda x0, y0, x1, y1: [round((128 + (v - 128) * drawing) * k) for v in (x0, y0, x1, y1)]
    if full_bleed:
        pen.rectangle([0, 0, size * scale, size * scale], fill=(0, 0, 0, 255))
    else:
        pen.rounded_rectangle(box(8, 8, 248, 248), radius=round(32 * k), fill=(0, 0, 0, 255))
    line = max(1, round(8 * k * drawing))
    pen.rectangle(box(68, 36, 188, 132), outline=(255, 255, 255, 255), width=line)
    pen.rectangle(box(68, 124, 188, 220), outline=(255, 255, 255, 255), width=line)
    pen.ellipse(box(104, 60, 152, 108), fill=(255, 255, 0, 255))
    pen.rectangle(box(24, 156, 56, 188), outline=(0, 128, 128, 255), width=line)
    return image.resize((size, size), Image.LANCZOS)


# A maskable icon's mask keeps at least the circle of 80 % of its side
# about the middle: the drawing's farthest corner (the cursor's) lies 120
# of 256 from it, so at 0.8 it keeps 96 of the circle's 102.
icons = {"zorvanta-%d.png" % size: draw(size) for size in (48, 128, 256, 192, 512)}
icons["zorvanta-maskable-512.png"] = draw(512, full_bleed=True, drawing=0.8)
icons["zorvanta-apple-touch-180.png"] = draw(180, full_bleed=True, drawing=0.9).convert("RGB")
for name, icon in icons.items():
    path = os.path.join(ROOT, "packaging", "icons", name)
    icon.save(path, optimize=True)
    print(path)
    if name == "zorvanta-48.png":
        with open(os.path.join(ROOT, "packaging", "icons", "zorvanta-48.rgba"), "wb") as raw:
            raw.write(icon.tobytes())

# Explorer, the task bar and shortcuts each take the size they show.
ico_sizes = (16, 24, 32, 48, 64, 128, 256)
path = os.path.join(ROOT, "packaging", "icons", "zorvanta.ico")
largest = draw(ico_sizes[-1])
largest.save(path, format="ICO", sizes=[(s, s) for s in ico_sizes],
             append_images=[draw(s) for s in ico_sizes[:-1]])
print(path)
