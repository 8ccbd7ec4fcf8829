#!/usr/bin/env python3
"""The browser build in real headless Chromium (Debian's chromium and chromium-driver, python3-selenium).

The publisher's reference server serves the test page's build (scripts/web.sh --dev) at /play/ with its
demo data. Checked: the page loads and reaches the menu; the publisher's strip shows pictures from the
server; a picture's download bar shows how far it has come and a failed one says so; a swipe made of real
pointer events launches the jar and the score changes; a reload keeps the coins and the best score; on a
phone's screen (390x844, touch, a notch and a home bar) the game stays inside the safe area, a touch swipe
launches the jar, and with the server stopped a second load still reaches the menu from the service
worker's copy; the release page (--release) runs its frames with no drive interface to reach. Screenshots go to docs/screens/web-*.png. Prints the
figures (load times, frame times) and closes with 'N passed, N failed'.
"""
import argparse
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

results = []
figures = {}


def check(name, ok, detail=""):
    results.append(ok)
    print(("ok     " if ok else "FAILED ") + name + (": " + detail if detail else ""), flush=True)
    return ok


class Server:
    def __init__(self, binary, build, port=0):
        self.proc = subprocess.Popen([binary, "--port", str(port), "--seed-demo", "--play-dir", build, "--quiet"],
                                     stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("listening on "):
            raise RuntimeError("the server did not start: " + line)
        self.base = line.split()[-1]

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


class TrickleServer:
    """Pictures on another origin: /slow.jpg announces SIZE bytes and sends a quarter of them, the rest only
    once release() is called; /missing.jpg is a 404. CORS lets the page read both."""
    SIZE = 100000

    def __init__(self):
        self.go = threading.Event()
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if self.path != "/slow.jpg":
                    self.send_response(404)
                    self.send_header("Access-Control-Allow-Origin", "*")
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                self.send_response(200)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Content-Type", "image/jpeg")
                self.send_header("Content-Length", str(outer.SIZE))
                self.end_headers()
                self.wfile.write(b"p" * (outer.SIZE // 4))
                self.wfile.flush()
                outer.go.wait(30)
                self.wfile.write(b"p" * (outer.SIZE - outer.SIZE // 4))

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.base = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def release(self):
        self.go.set()

    def stop(self):
        self.go.set()
        self.httpd.shutdown()
        self.httpd.server_close()


class Page:
    def __init__(self, profile, width, height, mobile=False):
        o = webdriver.ChromeOptions()
        for a in ["--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                  "--user-data-dir=" + profile, "--window-size=%d,%d" % (width, height)]:
            o.add_argument(a)
        if mobile:
            o.add_experimental_option("mobileEmulation", {
                "deviceMetrics": {"width": width, "height": height, "pixelRatio": 3.0, "touch": True},
                "userAgent": "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
                             "Chrome/120.0 Mobile Safari/537.36"})
        self.d = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                  options=o)
        self.mobile = mobile

    def drive(self, cmd):
        text = self.d.execute_script(
            "return window.Module && Module.calledRun ? Module.ccall('jj_drive', 'string', ['string'], "
            "[arguments[0]]) : null", json.dumps(cmd))
        return json.loads(text) if text else None

    def call(self, name, kind="string"):
        return self.d.execute_script("return Module.ccall(arguments[0], arguments[1], [], [])", name, kind)

    def until(self, what, seconds):
        end = time.time() + seconds
        while time.time() < end:
            value = what()
            if value:
                return value
            time.sleep(0.1)
        return None

    def scene(self):
        answer = self.drive({"cmd": "scene"})
        return answer.get("name") if answer else None

    def load(self, url):
        """Loads the page; the seconds to the program running and to the menu (None when it never came)."""
        start = time.time()
        self.d.get(url)
        started = self.until(lambda: self.d.execute_script("return window.jjStartedAt || null"), 60)
        running = time.time() - start if started else None
        menu = self.until(lambda: self.scene() == "Menu", 40)
        return running, (time.time() - start if menu else None)

    def close_advert(self):
        """Waits out a full-screen advert's countdown and closes it, as a player does."""
        def state():
            s = self.drive({"cmd": "ads", "state": True})
            return s and s.get("state", {}).get("onScreen")
        shown = state()
        if not shown:
            return
        self.until(lambda: (state() or {}).get("closeAllowed") or not state(), 15)
        self.drive({"cmd": "ads", "user": "close"})
        self.until(lambda: not state(), 5)

    def elements(self):
        return self.drive({"cmd": "ui"}).get("elements", [])

    def swipe(self, plan):
        """The planned swipe as real input events: a touch on a phone, the mouse elsewhere."""
        size = self.d.execute_script("var r = document.getElementById('canvas').getBoundingClientRect();"
                                     "return [r.width, r.height];")
        def at(p):
            return p[0] * size[0], (1 - p[1]) * size[1]
        (x0, y0), (x1, y1) = at(plan["from"]), at(plan["to"])
        steps = 6
        if self.mobile:
            def touch(kind, x, y):
                points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
                self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
            touch("touchStart", x0, y0)
            for i in range(1, steps + 1):
                time.sleep(plan["seconds"] / steps)
                touch("touchMove", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
            touch("touchEnd", x1, y1)
        else:
            def mouse(kind, x, y):
                self.d.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                                     "clickCount": 1, "buttons": 1})
            mouse("mousePressed", x0, y0)
            for i in range(1, steps + 1):
                time.sleep(plan["seconds"] / steps)
                mouse("mouseMoved", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
            mouse("mouseReleased", x1, y1)

    def score(self):
        for e in self.elements():
            if e["name"] == "ScoreText":
                return e["text"]
        return None

    def play_and_swipe(self):
        """From the menu: PLAY, then one planned swipe; the score before and after the landing."""
        self.drive({"cmd": "click", "button": "Play"})
        if not self.until(lambda: self.scene() == "Game", 15):
            return None, None
        plan = self.until(lambda: json.loads(self.call("jj_planned_swipe")), 15)
        before = self.score()
        if not plan:
            return before, None
        self.swipe(plan)
        after = self.until(lambda: (lambda s: s if s not in (None, before) else None)(self.score()), 8)
        return before, after

    def shot(self, path):
        self.d.save_screenshot(path)

    def quit(self):
        self.d.quit()


def desktop_checks(server, screens):
    profile = tempfile.mkdtemp(prefix="jj-chromium-")
    page = Page(profile, 540, 960)
    try:
        running, menu = page.load(server.base + "/play/")
        check("the page loads and the program runs", running is not None,
              "%.2f s" % running if running else "never started")
        check("the menu shows", menu is not None, "%.2f s after the load began" % menu if menu else "")
        figures["page load to running (s)"] = running
        figures["page load to menu (s)"] = menu
        if menu is None:
            return
        page.close_advert()
        names = {e["name"] for e in page.elements()}
        check("the menu has its PLAY button", "Play" in names)
        pictures = page.until(lambda: [e for e in page.elements() if "picture" in e], 15)
        check("the publisher's strip shows pictures from the server", bool(pictures),
              "%d pictures" % len(pictures or []))
        page.shot(os.path.join(screens, "web-menu.png"))

        before, after = page.play_and_swipe()
        check("a swipe of mouse events launches the jar and the score changes", after is not None,
              "score %s -> %s" % (before, after))
        page.shot(os.path.join(screens, "web-game.png"))
        # Frame times with the game running (the bot's swipes are what a player's would be).
        samples = []
        for _ in range(20):
            samples.append(page.call("jj_frame_seconds", "number"))
            time.sleep(0.25)
        figures["frame time in Chromium (ms, median of 20)"] = sorted(samples)[len(samples) // 2] * 1000
        figures["frames per second in Chromium"] = page.call("jj_frames_per_second", "number")

        page.drive({"cmd": "prefs", "set": "Coins", "int": 4321})
        page.drive({"cmd": "prefs", "set": "BestScore", "int": 77})
        coins = page.drive({"cmd": "prefs", "get": "Coins"})["value"]
        best = page.drive({"cmd": "prefs", "get": "BestScore"})["value"]
        # Saved to IndexedDB after the commit (the next frame); the reload happens only after it.
        page.until(lambda: page.d.execute_script(
            "return new Promise(r => setTimeout(() => r(true), 500))"), 3)
        page.d.refresh()
        page.until(lambda: page.d.execute_script("return window.jjStartedAt || null"), 60)
        again = page.drive({"cmd": "prefs", "get": "Coins"})["value"]
        best_again = page.drive({"cmd": "prefs", "get": "BestScore"})["value"]
        check("a reload keeps the coins and the best score", again == coins and best_again == best,
              "coins %s -> %s, best %s -> %s" % (coins, again, best, best_again))
    finally:
        page.quit()
        shutil.rmtree(profile, ignore_errors=True)


def download_checks(server):
    """The sample menu's picture bar follows a download from another origin: a quarter, all, a failure."""
    profile = tempfile.mkdtemp(prefix="jj-chromium-download-")
    page = Page(profile, 540, 960)
    pictures = TrickleServer()
    try:
        page.d.get(server.base + "/play/?scene=MenuSample")
        if not check("the sample menu starts", page.until(
                lambda: (page.drive({"cmd": "scene"}) or {}).get("name") == "MenuSample", 60)):
            return

        def status():
            for e in page.elements():
                if e["name"] == "ProgressStatus":
                    return e.get("text")
            return None

        def load(url):
            return page.drive({"cmd": "call", "component": "ImageLoader", "method": "loadImageForMenuAd",
                               "args": ["1", url]})

        load(pictures.base + "/slow.jpg")
        quarter = page.until(lambda: status() == "25%", 15)
        check("a download's bar shows how far it has come", bool(quarter), "status %s" % status())
        pictures.release()
        whole = page.until(lambda: status() == "100%", 15)
        check("the bar is full once the download is in", bool(whole), "status %s" % status())
        load(pictures.base + "/missing.jpg")
        failed = page.until(lambda: status() == "Failed", 15)
        check("a failed download's bar says so", bool(failed), "status %s" % status())
    finally:
        page.quit()
        pictures.stop()
        shutil.rmtree(profile, ignore_errors=True)


def phone_checks(binary, build, screens):
    profile = tempfile.mkdtemp(prefix="jj-chromium-phone-")
    server = Server(binary, build)
    port = server.base.rsplit(":", 1)[1]
    page = Page(profile, 390, 844, mobile=True)
    # A phone with a notch above and a home bar below (CSS pixels), as the page reads them in
    # env(safe-area-inset-*).
    top, bottom = 47, 34
    page.d.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride", {
        "insets": {"top": top, "topMax": top, "bottom": bottom, "bottomMax": bottom,
                   "left": 0, "leftMax": 0, "right": 0, "rightMax": 0}})
    try:
        running, menu = page.load(server.base + "/play/")
        check("on a phone's screen the menu shows", menu is not None)
        if menu is None:
            return
        page.close_advert()
        size = page.drive({"cmd": "ui"}).get("screen")
        canvas = page.d.execute_script("var r = document.getElementById('canvas').getBoundingClientRect();"
                                       "return [r.left, r.top, r.right, r.bottom];")
        check("the game lays out for the phone's pixels (390x844 at 3x) inside its safe area",
              size == [1170, (844 - top - bottom) * 3] and canvas == [0, top, 390, 844 - bottom],
              "screen %s, canvas from (%s, %s) to (%s, %s) CSS pixels" % (size, *canvas))
        page.shot(os.path.join(screens, "web-phone-menu.png"))
        before, after = page.play_and_swipe()
        check("a touch swipe launches the jar and the score changes", after is not None,
              "score %s -> %s" % (before, after))
        page.shot(os.path.join(screens, "web-phone-game.png"))
        cached = page.until(lambda: page.d.execute_script(
            "return navigator.serviceWorker && navigator.serviceWorker.controller ? true : "
            "(navigator.serviceWorker.ready.then(() => {}), null)"), 20)
        cached = page.until(lambda: page.d.execute_script(
            "return caches.open('joltjar-build').then(c => c.keys()).then(k => k.length >= 8)"), 20)
        check("the service worker keeps a copy of the build", bool(cached))
        server.stop()
        server = None
        running, menu = page.load("http://127.0.0.1:%s/play/" % port)
        check("with the server stopped a second load still reaches the menu", menu is not None,
              "%.2f s" % menu if menu else "")
        page.shot(os.path.join(screens, "web-phone-offline.png"))
    finally:
        page.quit()
        if server:
            server.stop()
        shutil.rmtree(profile, ignore_errors=True)


def release_checks(binary, release):
    """The release page (no drive interface) starts and runs its frames, with no test hook to reach."""
    profile = tempfile.mkdtemp(prefix="jj-chromium-release-")
    server = Server(binary, release)
    page = Page(profile, 540, 960)
    try:
        page.d.get(server.base + "/play/")
        started = page.until(lambda: page.d.execute_script("return window.jjStartedAt || null"), 60)
        fps = page.until(lambda: page.call("jj_frames_per_second", "number"), 10) if started else None
        hooks = page.d.execute_script("return [typeof Module._jj_drive, typeof Module._jj_planned_swipe]")
        check("the release page starts and runs its frames without the drive interface",
              bool(fps) and hooks == ["undefined", "undefined"],
              "%.0f frames a second, jj_drive and jj_planned_swipe: %s" % (fps or 0, hooks))
    finally:
        page.quit()
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--server", required=True)
    ap.add_argument("--build", required=True, help="the test page's build (scripts/web.sh --dev)")
    ap.add_argument("--release", help="the release page's build, checked to run without the drive")
    ap.add_argument("--screens", required=True)
    args = ap.parse_args()
    os.makedirs(args.screens, exist_ok=True)
    server = Server(args.server, args.build)
    try:
        desktop_checks(server, args.screens)
        download_checks(server)
    finally:
        server.stop()
    phone_checks(args.server, args.build, args.screens)
    if args.release:
        release_checks(args.server, args.release)
    for name, value in figures.items():
        print("figure: %s %s" % (name, "%.2f" % value if isinstance(value, float) else value))
    passed = sum(1 for r in results if r)
    print("browser: %d passed, %d failed" % (passed, len(results) - passed))
    return 0 if passed == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
