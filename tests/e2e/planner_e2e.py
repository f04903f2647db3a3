"""Drives the planner window of the real program the way a screen-reader
user does: every control is found by its role and accessible name over
AT-SPI, text is typed as key presses, buttons and menu commands are pressed
through their actions.

    planner_e2e.py VENDREL VENDREL_CALC

Needs a display, a session bus with the accessibility bus on it, and a fresh
XDG_CONFIG_HOME (planner_end_to_end.sh provides all three).
"""

import json
import os
import subprocess
import sys
import time

import pyatspi

NBSP = "\u00a0"
TIMEOUT = 20.0


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, timeout=TIMEOUT):
    end = time.time() + timeout
    while time.time() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # the object went away while we looked
        return False


def find_all(root, role, name=None, prefix=None):
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        try:
            if node.getRoleName() == role and showing(node):
                if (name is None or node.name == name) and (prefix is None or node.name.startswith(prefix)):
                    found.append(node)
            stack.extend(child for child in node)
        except Exception:
            continue
    return found


def find(root, role, name=None, prefix=None):
    what = "%s %r" % (role, name if name is not None else prefix)
    return wait_for(what, lambda: (find_all(root, role, name, prefix) or [None])[0])


class Program:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.app = wait_for("the program on the accessibility bus", self._application)
        self.main = find(self.app, "frame", os.environ["VENDREL_MAIN_WINDOW_CAPTION"])

    def _application(self):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def planner(self):
        press(find(self.main, "menu item", "Планировщик"))
        return find(self.app, "frame", "Планировщик")

    def close(self):
        press(find(self.main, "menu item", "Выход"))
        press(find(self.main, "menu item", "Закрыть программу"))
        try:
            status = self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("the program did not end")
        if status != 0:
            fail("exit status %d" % status)


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "click", "Press", "toggle", "Toggle", "showMenu"):
            action.doAction(i)
            return
    action.doAction(0)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def type_into(node, text):
    """Focuses a field, selects what it holds and types over it."""
    node.queryComponent().grabFocus()
    wait_for("the focus in " + node.name, lambda: node.getState().contains(pyatspi.STATE_FOCUSED))
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace"], check=True)
    if text:
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
    wait_for("%s to hold %r" % (node.name, text), lambda: text_of(node) == text)


def total_shown(window):
    """The total once the status line says the plan is made."""
    status = find(window, "label", "Состояние")
    wait_for("a plan in the status line", lambda: "Итого:" in status.description and "считаю" not in status.description)
    return find(window, "label", prefix="Итого: ").name


def grouped(digits):
    groups = []
    while len(digits) > 3:
        groups.insert(0, digits[-3:])
        digits = digits[:-3]
    groups.insert(0, digits)
    return NBSP.join(groups)


def driver_total(calc, *arguments):
    plan = json.loads(subprocess.run([calc, "plan", *arguments, "--format", "json"], check=True,
                                     capture_output=True, text=True).stdout)
    return "Итого: " + grouped(plan["total"])


def main():
    app_path, calc = sys.argv[1], sys.argv[2]

    program = Program(app_path)
    window = program.planner()
    type_into(find(window, "text", "Количество"), "3")
    type_into(find(window, "text", "Цена, ур. 5"), "30000")
    type_into(find(window, "text", "Есть, ур. 6"), "1")
    expected = driver_total(calc, "orb", "--level", "7", "--count", "3", "--price", "1=1000", "--price", "5=30000",
                            "--have", "6=1")
    shown = total_shown(window)
    if shown != expected:
        fail("the window shows %r, the driver %r" % (shown, expected))
    print("ok: the window's total is the driver's: " + shown)

    # Not a number: the field says why, and so does the status line.
    bad = find(window, "text", "Есть, ур. 4")
    type_into(bad, "4x")
    status = find(window, "label", "Состояние")
    wait_for("the status line to name the field", lambda: status.description.startswith("Есть, ур. 4: "))
    if not bad.description.startswith("Нужно число"):
        fail("the marked field's description is %r" % bad.description)
    type_into(bad, "")
    print("ok: a field that is not a number is marked")
    program.close()

    # The next run finds the values kept.
    program = Program(app_path)
    window = program.planner()
    for name, value in (("Количество", "3"), ("Цена, ур. 5", "30000"), ("Есть, ур. 6", "1")):
        kept = text_of(find(window, "text", name))
        if kept != value:
            fail("%s holds %r after a restart, not %r" % (name, kept, value))
    print("ok: the values were kept across a restart")

    # A friend's link opens the friend's plan and leaves the own values alone.
    link = "https://vendrel.example/#plan&f=stone&w8=2&w10=1&p1=530&p5=60000&h6=1"
    press(find(window, "push button", "Открыть ссылку…"))
    dialog = find(program.app, "dialog", "Открыть ссылку")
    type_into(find(dialog, "text"), link)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    expected = driver_total(calc, "--link", link)
    shown = total_shown(window)
    if shown != expected:
        fail("the link's plan shows %r, the driver %r" % (shown, expected))
    find(window, "label", prefix="Камни и яшма: 2 шт. 8 уровня и 1 шт. 10 уровня")
    press(find(window, "push button", "Вернуть мои значения"))
    wait_for("the own prices back", lambda: text_of(find(window, "text", "Цена, ур. 5")) == "30000")
    print("ok: a link opens its plan, and the own values come back")
    program.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
