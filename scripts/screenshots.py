#!/usr/bin/python3
"""Renders every screen of zorvanta to PNG files under docs/.

Runs the real program in a private Xvfb, plays it through the X server and
saves what the X server shows. Takes about 40 seconds: the time-out screen
needs a whole game.

Usage: scripts/screenshots.py [ZORVANTA_BINARY]   (default build/zorvanta)
       scripts/screenshots.py --wine [ZIP]   docs/wine.png: the Windows zip's
           program under Wine, in a game, framed by openbox, and
           docs/wine-damaged-face.png: its message box beside a face cut
           short (default: the zip in build-windows/; the Wine prefix of
           build/tests/)
       scripts/screenshots.py --scales   docs/scale-150-*.png: the first
           screen at 150 % on X11, under Wine and in the page, each beside
           what it replaces (the builds in build/, build-windows/, build-web/)
       scripts/screenshots.py --web [PAGE]   docs/web.png, web-phone.png and
           web-phone-sideways.png: the web build's page in Chromium, in a
           game, in a desktop's window and on a phone held upright and
           sideways (default: build-web/index.html)
       scripts/screenshots.py --app [FOLDER]   docs/app-phone.png and
           app-phone-sideways.png: the page as an app installed on a phone,
           full screen, upright and sideways, in a game: its folder served
           on 127.0.0.1 in Chromium (default: build-web)
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(ROOT, "tests", "scenarios"))

from PIL import Image  # noqa: E402
from Xlib import X  # noqa: E402

import face  # noqa: E402
import processes  # noqa: E402
import wine  # noqa: E402
from browser import Browser, WebGame, driver_folder, open_game, serve  # noqa: E402
from game_model import right_answer, wait_until, wrong_answer  # noqa: E402
from x11 import Game, XServer  # noqa: E402


def save(server, name):
    data = server.image(0, 0, 799, 599)
    path = os.path.join(ROOT, "docs", name + ".png")
    Image.frombytes("RGB", (800, 600), bytes(data), "raw", "BGRX").save(path, optimize=True)
    print(path)


def save_framed(server, window, name):
    """The window with the frame openbox gave it, as docs/NAME.png."""
    frame = window
    while frame.query_tree().parent != server.display.screen().root:
        frame = frame.query_tree().parent
    place = frame.get_geometry()
    data = server.display.screen().root.get_image(place.x, place.y, place.width, place.height, X.ZPixmap, 0xFFFFFFFF)
    path = os.path.join(ROOT, "docs", name + ".png")
    Image.frombytes("RGB", (place.width, place.height), data.data, "raw", "BGRX").save(path, optimize=True)
    print(path)


def wine_picture(zip_file):
    """The program under Wine in its openbox frame, three answers into a
    game; then the message box it shows beside a face cut short."""
    prefix = os.path.join(ROOT, "build", "tests", "wine-prefix")
    folder = tempfile.mkdtemp()
    with XServer() as server:
        wine.start_server(server, prefix)
        manager = server.start_window_manager(["openbox", "--sm-disable"])
        try:
            with zipfile.ZipFile(zip_file) as z:
                z.extractall(folder)
            unpacked = os.path.dirname(glob.glob(os.path.join(folder, "*", "zorvanta.exe"))[0])
            game = wine.WineGame(server, prefix, os.path.join(unpacked, "zorvanta.exe"), plays=True)
            try:
                game.open_game()
                for _ in range(3):
                    game.trials(right_answer(game.current))
                save_framed(server, game.window, "wine")
            finally:
                game.stop()
            alone = os.path.join(folder, "alone")
            os.makedirs(alone)
            program = shutil.copy(os.path.join(unpacked, "zorvanta.exe"), alone)
            face_file_name = face.named_beside(zip_file)["file_name"]
            with open(os.path.join(unpacked, face_file_name), "rb") as f:
                whole = f.read()
            with open(os.path.join(alone, face_file_name), "wb") as f:
                f.write(whole[:100000])
            process = subprocess.Popen([wine.WINE, program], env=wine.environment(server, prefix), **wine.QUIET)
            try:
                wait_until(lambda: server.find_window("zorvanta", shown=True) is not None, timeout=30,
                           what="the message box")
                time.sleep(1)  # its text is drawn after it maps
                save_framed(server, server.find_window("zorvanta", shown=True), "wine-damaged-face")
            finally:
                process.kill()
                process.wait(timeout=10)
        finally:
            processes.stop(manager)
            wine.stop_server(server, prefix)
            shutil.rmtree(folder, ignore_errors=True)


def web_pictures(page_path):
    """The page in Chromium, three answers into a game: in a desktop's
    window (docs/web.png), and on a phone held upright and sideways, with
    the page's own keys (docs/web-phone.png, docs/web-phone-sideways.png)."""
    browser = Browser(driver_folder())
    try:
        for name, view in (("web", dict(width=900, height=680)),
                           ("web-phone", dict(width=390, height=844, scale=2, touch=True)),
                           ("web-phone-sideways", dict(width=844, height=390, scale=2, touch=True))):
            game = open_game(browser, "file://" + page_path, int(time.time()), **view)
            game.open_game()
            for _ in range(3):
                game.trials(right_answer(game.current))
            path = os.path.join(ROOT, "docs", name + ".png")
            game.screen.window_shot().save(path, optimize=True)
            print(path)
    finally:
        browser.close()


def app_pictures(folder):
    """The page installed as an app and opened from its entry, on a phone's
    whole screen (412 x 915 CSS pixels, as many a phone has, at a ratio of
    2), upright and sideways, three answers into a game
    (docs/app-phone.png, docs/app-phone-sideways.png)."""
    browser = Browser(driver_folder())
    try:
        with serve(folder) as address:
            for name, view in (("app-phone", dict(width=412, height=915)),
                               ("app-phone-sideways", dict(width=915, height=412))):
                seed = int(time.time())
                page = open_game(browser, address, seed, scale=2, touch=True, profile=True, **view).screen
                page.install(address)
                game = WebGame(page, seed)
                game.open_game()
                for _ in range(3):
                    game.trials(right_answer(game.current))
                path = os.path.join(ROOT, "docs", name + ".png")
                page.window_shot().save(path, optimize=True)
                print(path)
    finally:
        browser.close()


# The part of the first screen the scale pictures show: the cursor, an
# item, a line of the hints.
SCALE_CROP = (230, 170, 480, 215)


def before_and_after(before, after, name):
    """docs/NAME.png: two crops of the first screen side by side, the
    picture a scale of 150 % gave before (left) and gives now (right), at
    the screen's pixels."""
    x0, y0, x1, y1 = SCALE_CROP
    left = before.crop(tuple(round(v * before.size[0] / 800) for v in SCALE_CROP))
    right = after.crop((round(x0 * 1.5), round(y0 * 1.5), round(x1 * 1.5), round(y1 * 1.5)))
    picture = Image.new("RGB", (left.width + right.width + 16, max(left.height, right.height)), (48, 48, 48))
    picture.paste(left, (0, 0))
    picture.paste(right, (left.width + 16, 0))
    picture = picture.resize((picture.width * 2, picture.height * 2), Image.NEAREST)  # to see the pixels
    path = os.path.join(ROOT, "docs", name + ".png")
    picture.save(path, optimize=True)
    print(path)


def scale_pictures(binary, zip_file, page_path):
    """The first screen at 150 % on X11 (Xft.dpi 144), under Wine (144
    dots an inch) and in the page (a device pixel ratio of 1.5), beside
    what it was before: on X11 the window stayed 800 x 600; Windows
    stretched the window of a program unaware of the scale, smoothed (made
    here as it does, from the plain picture); the page showed each pixel as
    a block of 1 or 2 device pixels."""
    from screen import scaled_picture
    from x11 import first_screen_of
    plain = first_screen_of(binary)
    with XServer(size=(2048, 1536)) as server:
        server.state_desktop_scale(b"144")
        game = Game(server, binary, shown=lambda: True)
        try:
            wait_until(lambda: server.shown((1200, 900)).tobytes() == scaled_picture(plain, (1200, 900)).tobytes(),
                       what="the first screen at 150 %")
            before_and_after(plain, server.shown((1200, 900)), "scale-150-x11")
        finally:
            game.stop()
    prefix = os.path.join(ROOT, "build", "tests", "wine-prefix")
    folder = tempfile.mkdtemp()
    with XServer(size=(2048, 1536)) as server:
        wine.start_server(server, prefix)
        env = wine.environment(server, prefix)
        setting = [wine.WINE, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d"]
        try:
            subprocess.run(setting + ["144", "/f"], env=env, check=True, **wine.QUIET)
            with zipfile.ZipFile(zip_file) as z:
                z.extractall(folder)
            program = glob.glob(os.path.join(folder, "*", "zorvanta.exe"))[0]
            expected = scaled_picture(plain, (1200, 900)).tobytes()
            game = wine.WineGame(server, prefix, program, shown=lambda: server.shown((1200, 900)).tobytes() == expected)
            try:
                before_and_after(plain.resize((1200, 900), Image.BILINEAR), server.shown((1200, 900)),
                                 "scale-150-windows")
            finally:
                game.stop()
        finally:
            subprocess.run(setting + ["96", "/f"], env=env, **wine.QUIET)
            wine.stop_server(server, prefix)
            shutil.rmtree(folder, ignore_errors=True)
    browser = Browser(driver_folder())
    try:
        game = open_game(browser, "file://" + page_path, int(time.time()), width=1000, height=800, scale=1.5)
        before_and_after(plain.resize((1200, 900), Image.NEAREST), game.screen.view_picture(), "scale-150-web")
    finally:
        browser.close()


def main():
    if sys.argv[1:2] == ["--web"]:
        pages = sys.argv[2:] or [os.path.join(ROOT, "build-web", "index.html")]
        web_pictures(os.path.abspath(pages[0]))
        return
    if sys.argv[1:2] == ["--app"]:
        app_pictures(os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build-web")))
        return
    if sys.argv[1:2] == ["--scales"]:
        zips = sorted(glob.glob(os.path.join(ROOT, "build-windows", "zorvanta-*-win64.zip")))
        scale_pictures(os.path.join(ROOT, "build", "zorvanta"), zips[-1], os.path.join(ROOT, "build-web", "index.html"))
        return
    if sys.argv[1:2] == ["--wine"]:
        zips = sys.argv[2:] or sorted(glob.glob(os.path.join(ROOT, "build-windows", "zorvanta-*-win64.zip")))
        wine_picture(os.path.abspath(zips[-1]))
        return
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "zorvanta")
    os.makedirs(os.path.join(ROOT, "docs"), exist_ok=True)
    with XServer() as server:
        game = Game(server, binary, plays=True)
        try:
            save(server, "first-screen")
            server.keys("b")
            wait_until(lambda: server.count((128, 0, 0), 0, 0, 799, 599) == 0, what="the menu")
            save(server, "menu")
            server.keys("s", "space")
            wait_until(lambda: server.count((255, 255, 0), 100, 485, 700, 500) > 80, what="the instructions")
            save(server, "instructions")
            server.keys("w", "b")
            wait_until(lambda: server.cursor_at(1), what="the menu")
            game.open_game()
            for _ in range(3):
                game.trials(right_answer(game.current))
            save(server, "game")
            while not game.lost():
                server.keys(wrong_answer(game.current))
                game.advance()
                wait_until(lambda: game.lost() or server.stimulus_shown_in(game.current[0]), what="the answer")
            save(server, "loss")
            game.open_game()
            for _ in range(6):
                game.trials(right_answer(game.current))
            wait_until(server.timed_out, timeout=35, what="the time-out")
            save(server, "time-out")
        finally:
            game.stop()


if __name__ == "__main__":
    main()
