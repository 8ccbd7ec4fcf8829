#!/usr/bin/python3
"""The publisher's console in a real browser (headless Chromium through chromium-driver), against a
publisher-server this script starts on a fresh database.

  console_browser.py test BUILD_DIR          the browser tests; exit 1 on the first failure
  console_browser.py screens BUILD_DIR DIR   a screenshot of each page into DIR/console-*.png
"""
import base64
import io
import json
import os
import re
import secrets
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from PIL import Image, ImageDraw
from selenium import webdriver
from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO_PACKAGE = "com.vexogames.joltjardare"
BIG_AD = "com.vexogames.skyhopper"
XSS = '<img src=x onerror="window.jjXss=1">'
PORTRAIT_COLOUR = (200, 40, 40)
LANDSCAPE_COLOUR = (40, 40, 200)
PASSWORDS = {"ana": "ana's long secret 1", "eve": "eve's long secret 2", "vic": "vic's long secret 3"}


def jpeg(width, height, colour):
    picture = Image.new("RGB", (width, height), colour)
    ImageDraw.Draw(picture).ellipse((width // 4, height // 4, 3 * width // 4, 3 * height // 4), fill=(255, 255, 255))
    out = io.BytesIO()
    picture.save(out, "JPEG", quality=90)
    return out.getvalue()


class Server:
    def __init__(self, build, work, whatif_sessions=6):
        self.token = secrets.token_hex(16)
        self.log = open(os.path.join(work, "server.log"), "w+")
        env = dict(os.environ, JJ_ADMIN_TOKEN=self.token)
        self.process = subprocess.Popen(
            [os.path.join(build, "publisher-server"), "--port", "0", "--db", os.path.join(work, "console.db"),
             "--seed-demo", "--console", os.path.join(ROOT, "server", "console"),
             "--simulator", os.path.join(build, "joltjar"), "--whatif-sessions", str(whatif_sessions)],
            stdout=subprocess.PIPE, stderr=self.log, env=env, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("listening on "):
            raise SystemExit("console: publisher-server did not start")
        self.base = line.split(" ", 2)[2].strip()

    def call(self, method, path, body=None, token=True, headers=None):
        data = json.dumps(body).encode() if isinstance(body, (dict, list)) else body
        request = urllib.request.Request(self.base + path, data=data, method=method)
        if token:
            request.add_header("Authorization", "Bearer " + self.token)
        if isinstance(body, (dict, list)):
            request.add_header("Content-Type", "application/json")
        for key, value in (headers or {}).items():
            request.add_header(key, value)
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.read()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.log.seek(0)
        return self.log.read()


class Browser:
    def __init__(self, base):
        options = Options()
        for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                    "--window-size=1280,1000", "--no-first-run", "--disable-extensions"):
            options.add_argument(arg)
        options.binary_location = "/usr/bin/chromium"
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.set_script_timeout(15)
        self.base = base

    def wait(self, condition, what, seconds=10):
        try:
            return WebDriverWait(self.driver, seconds, poll_frequency=0.05).until(lambda d: condition())
        except TimeoutException:
            shown = self.driver.execute_script("return document.getElementById('view').innerText")[:2000]
            logs = self.console_errors()
            raise AssertionError(f"timed out waiting for {what}; the page shows:\n{shown}\nbrowser log: {logs}")

    def find(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def finds(self, css):
        return self.driver.find_elements(By.CSS_SELECTOR, css)

    def shown(self, css, what=None):
        return self.wait(lambda: self.finds(css) and self.finds(css)[0], what or css)

    def open(self, page):
        # A fresh load each time: the same address with the same #page would not draw the page again.
        self.driver.get("about:blank")
        self.driver.get(f"{self.base}/console/#{page}")
        return self.shown(f"#page-{page}")

    def sign_in(self, name):
        self.driver.get(f"{self.base}/console/")
        self.shown("#sign-in-name").send_keys(name)
        self.find("#sign-in-password").send_keys(PASSWORDS[name])
        self.find("#sign-in-button").click()
        self.wait(lambda: self.find("#who").text.startswith(name), f"{name} signed in")

    def sign_out(self):
        self.find("#sign-out").click()
        self.shown("#sign-in-name", "the sign-in form")

    # fetch() from the signed-in page, as a script of the page itself could.
    def fetch(self, method, path, body, with_csrf):
        return self.driver.execute_async_script("""
            const [method, path, body, withCsrf, done] = arguments;
            (async () => {
              const me = await (await fetch('/admin/session')).json();
              const headers = {'Content-Type': 'application/json'};
              if (withCsrf) headers['X-CSRF-Token'] = me.csrf;
              const res = await fetch(path, {method, headers, body: JSON.stringify(body)});
              done(res.status);
            })();""", method, path, body, with_csrf)

    def console_errors(self):
        return [e["message"] for e in self.driver.get_log("browser")
                if e["level"] == "SEVERE" and "Failed to load resource" not in e["message"]]

    def quit(self):
        self.driver.quit()


def check(condition, message):
    if not condition:
        raise AssertionError(message)
    print(f"console: ok: {message}")


def set_field(browser, css, value):
    field = browser.find(css)
    field.clear()
    field.send_keys(value)


def share_near(path, colour, tolerance=40):
    """The share of a screenshot's pixels within `tolerance` of `colour` on every channel."""
    picture = Image.open(path).convert("RGB")
    near = sum(count for count, pixel in picture.getcolors(picture.width * picture.height)
               if all(abs(a - b) <= tolerance for a, b in zip(pixel, colour)))
    return near / (picture.width * picture.height)


def drive_fetch(build, base, work):
    """The app under drive, in a window on a virtual display, started against the server: the delay it
    read from its settings row, and screenshots of its big advert in portrait and landscape."""
    config = {"gameSettingsLink": f"{base}/vexo/mobile/", "imglink": f"{base}/mobilegames/datagames/imgads/",
              "remoteConfigUrl": base}
    drive = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", os.path.join(build, "joltjar"),
                              "drive", "--window", "--data-dir", os.path.join(work, "app")],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(command):
        drive.stdin.write(json.dumps(command) + "\n")
        drive.stdin.flush()
        answer = json.loads(drive.stdout.readline())
        if not answer.get("ok"):
            raise AssertionError(f"drive refused {command}: {answer}")
        return answer

    shots = {"portrait": os.path.join(work, "app-portrait.png"), "landscape": os.path.join(work, "app-landscape.png")}
    try:
        for command in ({"cmd": "config", "set": config}, {"cmd": "ads", "format": "app_open", "fill": False},
                        {"cmd": "ads", "format": "banner", "fill": False}, {"cmd": "start"}):
            send(command)
        delay = None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            ads = send({"cmd": "inspect", "component": "VexoInHouseAds"})["fields"]
            delay = send({"cmd": "inspect", "component": "VexoBridge"})["static"].get("delayInAds")
            if ads["bigAdData"].get("sprite") and ads["bigAdDataPortrait"].get("sprite") and delay == 12:
                break
            send({"cmd": "step", "frames": 6})
        for orientation, path in shots.items():
            send({"cmd": "orientation", "value": orientation})
            send({"cmd": "call", "component": "VexoBridge", "method": "ShowBigAd"})
            send({"cmd": "step"})
            send({"cmd": "screenshot", "path": path})
        send({"cmd": "quit"})
        return delay, shots
    finally:
        drive.stdin.close()
        drive.wait(timeout=20)


def run_tests(build, work):
    server = Server(build, work)
    browser = Browser(server.base)
    try:
        status, _ = server.call("POST", "/admin/accounts", {"name": "ana", "password": PASSWORDS["ana"]})
        check(status == 200, "the admin token makes the first admin")

        # The admin makes an editor and a viewer on the accounts page.
        browser.sign_in("ana")
        for name, role in (("eve", "editor"), ("vic", "viewer")):
            browser.open("accounts")
            set_field(browser, "#new-account-name", name)
            set_field(browser, "#new-account-password", PASSWORDS[name])
            browser.find(f"#new-account-role option[value={role}]").click()
            browser.find("#new-account button[type=submit]").click()
            browser.wait(lambda: f"Added {name}" in browser.find("#page-accounts .status").text, f"{name} added")
        check(True, "the admin adds an editor and a viewer in the browser")
        browser.sign_out()

        # The new editor changes the delay of the game's row: first a value the server would refuse.
        browser.sign_in("eve")
        browser.open("apps")
        form = f'form[data-package="{DEMO_PACKAGE}"]'
        browser.shown(form)
        set_field(browser, f"{form} input[name=delayInAds]", "-5")
        browser.find(f"{form} button.save").click()
        error = browser.shown(f'{form} [data-error-for=delayInAds]')
        browser.wait(lambda: "0 to 86400" in error.text, "the delay's error next to its field")
        check("0 to 86400" in error.text, "a delay the server would refuse is marked next to its field")
        status, body = server.call("POST", "/vexo/mobile/db/getgamesettings.php",
                                   f"tablename=basicsettings&packageName={DEMO_PACKAGE}".encode(), token=False,
                                   headers={"Content-Type": "application/x-www-form-urlencoded"})
        check(json.loads(body)[0]["delayInAds"] == 30, "the refused value was not sent")
        set_field(browser, f"{form} input[name=delayInAds]", "12")
        browser.find(f"{form} button.save").click()
        browser.wait(lambda: "Saved" in browser.find(f"{form} .status").text, "the row saved")
        check(True, "the editor saves the row with a delay of 12 s")

        # What a shorter delay would do, simulated before it is saved.
        set_field(browser, f"{form} input[name=delayInAds]", "3")
        browser.find(f"{form} button.preview-impact").click()
        browser.wait(lambda: browser.find(f"{form} [data-whatif-state]").text.startswith(("Done", "Failed", "Not")),
                     "the what-if job", seconds=90)
        state = browser.find(f"{form} [data-whatif-state]").text
        check(state.startswith("Done"), f"the what-if job runs to its end ({state})")
        figures = [row.get_attribute("data-figure") for row in browser.finds(f"{form} .whatif-figures tr[data-figure]")]
        check("revenue_per_session_micros" in figures and "interstitial_impressions_per_game_hour" in figures
              and "runs_per_session" in figures, f"it shows revenue, impressions per hour and runs ({figures})")
        set_field(browser, f"{form} input[name=delayInAds]", "12")

        # The big advert's pictures: portrait by the file picker, landscape dropped on the page.
        portrait = os.path.join(work, "portrait.jpg")
        with open(portrait, "wb") as out:
            out.write(jpeg(270, 480, PORTRAIT_COLOUR))
        browser.open("pictures")
        browser.find("#upload-folder option[value=bigadportrait]").click()
        set_field(browser, "#upload-package", BIG_AD)
        browser.find("#upload-file").send_keys(portrait)
        browser.find("#upload-button").click()
        browser.wait(lambda: "270×480" in browser.find("#picture-status").text, "the portrait upload")
        check(True, "a picture uploaded with the file picker is stored (270x480)")
        landscape = base64.b64encode(jpeg(400, 225, LANDSCAPE_COLOUR)).decode()
        browser.find("#upload-folder option[value=bigadlandscape]").click()
        browser.driver.execute_script("""
            const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
            const data = new DataTransfer();
            data.items.add(new File([bytes], 'landscape.jpg', {type: 'image/jpeg'}));
            const zone = document.getElementById('drop-zone');
            for (const type of ['dragover', 'drop'])
              zone.dispatchEvent(new DragEvent(type, {dataTransfer: data, bubbles: true, cancelable: true}));
        """, landscape)
        browser.wait(lambda: "400×225" in browser.find("#picture-status").text, "the dropped upload")
        check(True, "a picture dropped on the page is stored (400x225)")
        fake = os.path.join(work, "fake.jpg")
        with open(fake, "wb") as out:
            out.write(b"\xff\xd8\xff\xe0 this is no picture")
        browser.find("#upload-file").send_keys(fake)
        browser.find("#upload-button").click()
        browser.wait(lambda: "Not stored" in browser.find("#picture-status").text, "the refused upload")
        check("JPEG" in browser.find("#picture-status").text, "a file that does not decode is refused with the server's reason")
        browser.shown(f'[data-picture="bigadportrait/{BIG_AD}"] img')
        check(browser.driver.execute_script(
            f"return document.querySelector('[data-picture=\"bigadportrait/{BIG_AD}\"] img').naturalWidth") == 270,
            "the thumbnail shows the new picture")

        # The app fetches both.
        delay, shots = drive_fetch(build, server.base, work)
        check(delay == 12, f"the app reads the new delay ({delay})")
        red, blue = share_near(shots["portrait"], PORTRAIT_COLOUR), share_near(shots["landscape"], LANDSCAPE_COLOUR)
        check(red > 0.1, f"the app's portrait big advert shows the uploaded picture ({red:.0%} of the screen)")
        check(blue > 0.1, f"the app's landscape big advert shows the dropped picture ({blue:.0%} of the screen)")

        # A change without the session's CSRF token is refused by the server.
        status = browser.fetch("PUT", "/admin/settings", {"packageName": DEMO_PACKAGE, "delayInAds": 99}, False)
        check(status == 403, f"a change without the CSRF token is refused ({status})")
        browser.sign_out()

        # A viewer sees the rows but cannot change them, whatever the page shows.
        browser.sign_in("vic")
        browser.open("apps")
        browser.shown(form)
        check(not browser.finds(f"{form} button.save"), "the viewer's page has no save button")
        check(browser.find(f"{form} input[name=delayInAds]").get_attribute("disabled") is not None,
              "the viewer's fields are read-only")
        status = browser.fetch("PUT", "/admin/settings", {"packageName": DEMO_PACKAGE, "delayInAds": 99}, True)
        check(status == 403, f"a viewer's write with its CSRF token is 403 on the server ({status})")
        status = browser.fetch("PUT", "/admin/images/icons/x.jpg", {}, True)
        check(status == 403, f"a viewer's picture upload is 403 ({status})")

        # A row and a game whose names are markup show as text and run nothing.
        status, _ = server.call("PUT", "/admin/settings", {"packageName": XSS, "adsVisibility": 1, "bigAd": "com.missing"})
        check(status == 200, "a row named with markup is stored")
        status, _ = server.call("PUT", "/admin/moregames", [{"packageName": XSS, "appStoreId": "<script>window.jjXss=2</script>"}])
        for page in ("apps", "preview", "games", "switches", "history"):
            browser.open(page)
            browser.wait(lambda: XSS in browser.find("#view").text or any(
                e.get_attribute("value") == XSS for e in browser.finds("#view input")), f"the markup name as text on {page}")
            if page == "preview":
                Select(browser.find("#preview-package")).select_by_value(XSS)
                browser.wait(lambda: "missing: bigadportrait/com.missing.jpg" in browser.find("#preview").text,
                             "the missing big advert flagged")
                check(True, "a picture the host does not have is flagged on the preview")
            time.sleep(0.2)
            injected = browser.driver.execute_script(
                "return [window.jjXss, document.querySelectorAll('#view img[src=\"x\"], #view script').length]")
            check(injected == [None, 0], f"the markup row renders inert on the {page} page")
        browser.sign_out()

        # The history shows each change with its account and both values.
        browser.sign_in("ana")
        browser.open("history")
        browser.shown("tr.entry")
        entries = [[cell.text for cell in row.find_elements(By.TAG_NAME, "td")[:4]] for row in browser.finds("tr.entry")]
        expected = [["admin token", "moregames", "games table"], ["admin token", "settings", XSS],
                    ["eve", "image", f"bigadlandscape/{BIG_AD}.jpg"], ["eve", "image", f"bigadportrait/{BIG_AD}.jpg"],
                    ["eve", "settings", DEMO_PACKAGE], ["ana", "account", "vic"], ["ana", "account", "eve"],
                    ["admin token", "account", "ana"]]
        check([entry[1:] for entry in entries] == expected, f"the history lists each change, newest first: {entries}")
        rows = browser.finds("tr.entry")
        rows[4].click()
        changed = browser.shown("tr.detail:not([hidden]) tr.changed")
        cells = [c.text for c in changed.find_elements(By.TAG_NAME, "td")]
        check(cells == ["delayInAds", "30", "12"], f"one click shows the row's change ({cells})")
        errors = browser.console_errors()
        check(not errors, f"no script errors or policy violations in the browser ({errors})")
    finally:
        browser.quit()
        log = server.stop()
    secrets_in_log = [s for s in [server.token, *PASSWORDS.values()] if s in log]
    check(not secrets_in_log and "jj_session=" not in log, "the server's log holds no token, password or cookie")
    check(re.search(r"^PUT /admin/settings 200$", log, re.M) is not None, "the log still records the requests")


def run_screens(build, work, out):
    server = Server(build, work, whatif_sessions=60)
    browser = Browser(server.base)
    try:
        server.call("POST", "/admin/accounts", {"name": "ana", "password": PASSWORDS["ana"]})
        server.call("PUT", "/admin/settings", {"packageName": "com.vexogames.tilerush", "adsVisibility": 1, "delayInAds": 45,
                                               "bigAd": "com.vexogames.bubblepop", "smallAd": "com.vexogames.skyhopper",
                                               "moregamesAd": "com.vexogames.joltjardare|com.vexogames.skyhopper"})
        server.call("PUT", "/admin/settings", {"packageName": "com.vexogames.joltjardare", "adsVisibility": 1, "delayInAds": 20,
                                               "bigAd": "com.vexogames.skyhopper", "smallAd": "com.vexogames.tilerush",
                                               "moregamesAd": "com.vexogames.skyhopper|com.vexogames.tilerush|com.vexogames.bubblepop"})
        server.call("PUT", "/admin/remote-config", {"packageId": "com.vexogames.tilerush", "settings": {"MrecAd": False, "AppOpenAd": False}})
        for i in range(40):
            server.call("POST", "/vexo/mobile/db/getgamesettings.php", b"tablename=basicsettings&packageName=com.vexogames.joltjardare",
                        token=False, headers={"Content-Type": "application/x-www-form-urlencoded"})
            server.call("GET", "/mobilegames/datagames/imgads/moregames/com.vexogames.skyhopper.jpg" if i % 3 else
                        "/mobilegames/datagames/imgads/icons/none.jpg", token=False)
        browser.driver.get(f"{server.base}/console/")
        browser.shown("#sign-in-name").send_keys("ana")
        browser.driver.save_screenshot(os.path.join(out, "console-sign-in.png"))
        browser.find("#sign-in-password").send_keys(PASSWORDS["ana"])
        browser.find("#sign-in-button").click()
        browser.wait(lambda: browser.find("#who").text.startswith("ana"), "signed in")
        browser.open("apps")
        form = 'form[data-package="com.vexogames.joltjardare"]'
        browser.shown(form)
        set_field(browser, f"{form} input[name=delayInAds]", "0")
        browser.find(f"{form} button.preview-impact").click()
        browser.wait(lambda: browser.find(f"{form} [data-whatif-state]").text.startswith(("Done", "Failed", "Not")),
                     "the what-if job", seconds=120)
        time.sleep(0.5)
        browser.driver.execute_script("arguments[0].scrollIntoView()", browser.find(f"{form} .whatif"))
        path = os.path.join(out, "console-whatif.png")
        browser.driver.save_screenshot(path)
        print(f"console: {path}")
        for page in ("apps", "preview", "games", "pictures", "switches", "live", "history", "accounts"):
            browser.open(page)
            if page == "preview":
                browser.find('#preview-package option[value="com.vexogames.tilerush"]').click()
            if page == "history":
                browser.shown("tr.entry")
                browser.finds("tr.entry")[1].click()
            time.sleep(1.0)  # pictures and charts drawn
            path = os.path.join(out, f"console-{page}.png")
            browser.driver.save_screenshot(path)
            print(f"console: {path}")
    finally:
        browser.quit()
        server.stop()


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("test", "screens") or (sys.argv[1] == "screens" and len(sys.argv) < 4):
        raise SystemExit(__doc__)
    build = os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="jj-console-") as work:
        try:
            if sys.argv[1] == "test":
                run_tests(build, work)
                print("console: every browser check passed")
            else:
                run_screens(build, work, os.path.abspath(sys.argv[3]))
        except AssertionError as failure:
            print(f"console: FAILED: {failure}", file=sys.stderr)
            sys.exit(1)
        except WebDriverException as failure:
            print(f"console: FAILED: the browser: {failure.msg}", file=sys.stderr)
            sys.exit(1)


if __name__ == "__main__":
    main()
