"""The editor as a screen reader finds it on the accessibility bus: the read-out's labels, the
grid as a table with its current cell, the tab row's page tabs, and where Tab takes the focus.
Run by run-bus-test, which provides the display and the buses: read_window.py EDITOR TABLE."""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# X keysyms of the keys pressed.
TAB, RIGHT, PAGE_DOWN, RETURN, ESCAPE, KEY_F, KEY_T = 0xFF09, 0xFF53, 0xFF56, 0xFF0D, 0xFF1B, 0x66, 0x74
CONTROL_MASK, ALT_MASK = 1 << 2, 1 << 3

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def settle(seconds=0.2):
    time.sleep(seconds)


def poll(read, good, timeout=5.0):
    """Reads until `good(value)` holds or the time is up, and gives the last value read: the
    editor answers a key or a click a moment later, later still on a busy machine."""
    end = time.time() + timeout
    value = read()
    while not good(value) and time.time() < end:
        time.sleep(0.1)
        value = read()
    return value


def find_application(name, process, timeout=30):
    end = time.time() + timeout
    while time.time() < end and process.poll() is None:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name and app.get_child_count() > 0:
                return app
        time.sleep(0.2)
    return None


def children(node):
    return [c for c in (node.get_child_at_index(i) for i in range(node.get_child_count())) if c is not None]


def find(node, role, name=None, skip=("menu bar", "table")):
    """The first node below `node` with this role (and name), depth first."""
    for child in children(node):
        if child.get_role_name() == role and (name is None or child.get_name() == name):
            return child
        if child.get_role_name() not in skip:
            found = find(child, role, name, skip)
            if found is not None:
                return found
    return None


def has(node, state):
    return node.get_state_set().contains(state)


CONTAINERS = ("table", "list", "tree", "tree table", "page tab list")


def focused(node):
    """The control below `node` that has the focus, or None: for a table, a list or the page tab
    list, its focused item. A view's items count only while the view has the focus (a view keeps
    its current item marked focused), and a control's own parts (a text view's viewport) do not."""
    for child in children(node):
        role = child.get_role_name()
        if role == "menu bar" or not has(child, Atspi.StateType.SHOWING):
            continue
        if has(child, Atspi.StateType.FOCUSED):
            if role in CONTAINERS:
                item = next((c for c in children(child) if has(c, Atspi.StateType.FOCUSED)), None)
                return item if item is not None else child
            return child
        if role in CONTAINERS[:-1]:
            continue
        deeper = focused(child)
        if deeper is not None:
            return deeper
    return None


def describe(node):
    return "%s %r" % (node.get_role_name(), node.get_name()) if node is not None else "nothing"


def press(keysym, modifiers=0):
    if modifiers:
        Atspi.generate_keyboard_event(modifiers, None, Atspi.KeySynthType.LOCKMODIFIERS)
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
    if modifiers:
        Atspi.generate_keyboard_event(modifiers, None, Atspi.KeySynthType.UNLOCKMODIFIERS)
    settle()


def click(node):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    Atspi.generate_mouse_event(box.x + box.width // 2, box.y + box.height // 2, "b1c")
    settle()


def stop(node):
    return (node.get_role_name(), node.get_name()) if node is not None else ("nothing", "")


def tab_round(root, limit=40):
    """Presses Tab until the focus is back where it began: the (role, name) of each stop."""
    start = stop(focused(root))
    order = []
    for _ in range(limit):
        previous = order[-1] if order else start
        press(TAB)
        order.append(poll(lambda: stop(focused(root)), lambda now: now != previous))
        if order[-1] == start:
            break
    print("Tab order: " + ", ".join("%s %r" % step for step in order))
    return start, order


def top_level(app, role, name, shown=True, timeout=10):
    """The window of that role and name once it is shown (or hidden, `shown` False)."""
    end = time.time() + timeout
    while time.time() < end:
        for window in children(app):
            if window.get_role_name() == role and window.get_name() == name:
                if has(window, Atspi.StateType.SHOWING) == shown:
                    return window
        time.sleep(0.2)
    return None


def label_texts(panel):
    return [c.get_name() for c in children(panel) if c.get_role_name() == "label"]


def main(editor, table):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([editor, table], env=env)
    try:
        app = find_application("Tabrix", process)
        if app is None and process.poll() is not None:
            # The editor could not start (no display to reach): the caller tries a new X server.
            print("the editor ended before it reached the bus, exit status %d" % process.returncode)
            sys.exit(75)
        check(app is not None, "the editor is on the accessibility bus")
        if app is None:
            return
        frame = children(app)[0]
        settle(1.0)

        # Fields are named by their labels; labels say what they show.
        check(find(frame, "text", "Number of characters in a cell:") is not None,
              "the count field is named by its label")
        selector = find(frame, "combo box")
        check(selector is not None and find(selector, "text", "Selecting the tab") is not None,
              "the selector's edit is named")

        # The tab row: a list of page tabs, the current one selected.
        tab_list = find(frame, "page tab list")
        check(tab_list is not None, "the tab row is a page tab list")
        tabs = [c for c in children(tab_list)] if tab_list is not None else []
        page_tabs = [c for c in tabs if c.get_role_name() == "page tab"]
        check([t.get_name() for t in page_tabs] == ["**", "81**", "Lexmora Codes"],
              "its page tabs are named by their captions: %s" % [t.get_name() for t in page_tabs])
        check(bool(page_tabs) and page_tabs[0].get_state_set().contains(Atspi.StateType.SELECTED),
              "the current tab is selected")

        # The grid: a table of 16 by 16 cells named by code and text, with headers 0 to F.
        grid = find(frame, "table", "Cells", skip=("menu bar",))
        check(grid is not None, "the grid is a table named Cells")
        if grid is None:
            return
        check((grid.get_n_rows(), grid.get_n_columns()) == (16, 16), "the table has 16 rows and 16 columns")
        cell41 = grid.get_accessible_at(4, 1)
        check(cell41 is not None and cell41.get_name() == "41 A", "cell 41 reads %s" % describe(cell41))
        empty = grid.get_accessible_at(4, 3)
        check(empty is not None and empty.get_name() == "43 empty", "cell 43 reads %s" % describe(empty))
        header = grid.get_column_header(1)
        check(header is not None and header.get_name() == "1", "column 1's header reads %s" % describe(header))
        header = grid.get_row_header(4)
        check(header is not None and header.get_name() == "4", "row 4's header reads %s" % describe(header))

        # A click on cell 41: it becomes the focused cell and the read-out shows its table line.
        click(cell41)
        now = poll(lambda: focused(frame), lambda n: n is not None and n.get_name() == "41 A")
        check(now is not None and now.get_name() == "41 A", "the clicked cell is focused: %s" % describe(now))
        check(cell41.get_state_set().contains(Atspi.StateType.SELECTED), "the clicked cell is selected")
        readout = find(frame, "panel", "Contents of the current cell")
        check(readout is not None and poll(lambda: label_texts(readout), lambda t: t == ["41=", "A"]) == ["41=", "A"],
              "the read-out says %s" % (label_texts(readout) if readout else None))
        press(RIGHT)
        now = poll(lambda: focused(frame), lambda n: n is not None and n.get_name() == "42 B")
        check(now is not None and now.get_name() == "42 B", "Right moves the focused cell: %s" % describe(now))
        check(readout is not None and poll(lambda: label_texts(readout), lambda t: t == ["42=", "B"]) == ["42=", "B"],
              "the read-out follows: %s" % (label_texts(readout) if readout else None))

        # Ctrl+PageDown goes to the next tab from anywhere in the window.
        press(PAGE_DOWN, CONTROL_MASK)
        check(len(page_tabs) > 1 and poll(lambda: has(page_tabs[1], Atspi.StateType.SELECTED), bool),
              "Ctrl+PageDown selects the next tab")

        # Tab goes round every control: the tab row and the grid included, in the order they stand.
        fill = find(frame, "text", "Characters to fill the cells")
        Atspi.Component.grab_focus(fill)
        settle()
        _, order = tab_round(frame)
        check(("push button", "Fold the left panel away") in order, "the fold handle is named by what it does")
        roles = [role for role, _ in order]
        names = [name for _, name in order]
        check(order[-1] == ("text", "Characters to fill the cells"), "Tab comes round to where it began")
        check("nothing" not in roles, "Tab always leaves the focus on a control")
        check("page tab" in roles, "Tab reaches the tab row")
        check(any(role == "table cell" for role in roles), "Tab reaches the grid")
        check("slider" in roles, "Tab reaches the cell width")
        if "page tab" in roles and "slider" in roles:
            code_page = next((i for i, n in enumerate(names) if n.startswith("Code page")), -1)
            check(code_page < roles.index("page tab") < roles.index("slider"),
                  "the tab row comes after the left panel and before the cell width")
        check(all(name for role, name in order if role != "page tab"), "every control Tab reaches is named")

        # The find bar: Ctrl+F opens it at its field; Tab goes through it and on; Esc closes it.
        press(KEY_F, CONTROL_MASK)
        now = poll(lambda: focused(frame), lambda n: stop(n) == ("text", "Find"))
        check(now is not None and (now.get_role_name(), now.get_name()) == ("text", "Find"),
              "Ctrl+F puts the focus in the find bar's field: %s" % describe(now))
        start, order = tab_round(frame, limit=60)
        check(order[-1] == start, "Tab comes round the window with the find bar open")
        for control in [("check box", "Match whole cell"), ("push button", "Next (F3)"),
                        ("text", "Go to code:"), ("push button", "Close the find bar (Esc)")]:
            check(control in order, "Tab reaches the find bar's %s %r" % control)
        check(all(name for role, name in order if role != "page tab"), "every control of the find bar is named")
        press(ESCAPE)

        # Alt+T opens the "Table" menu; Esc closes it again.
        press(KEY_T, ALT_MASK)
        table_menu = find(find(frame, "menu bar"), "menu item", "Table")
        popup = children(table_menu)[0] if table_menu is not None and table_menu.get_child_count() else None
        check(popup is not None and poll(lambda: has(popup, Atspi.StateType.SHOWING), bool),
              "Alt+T opens the Table menu")
        press(ESCAPE)
        press(ESCAPE)

        # The code page dialog, opened with Enter on its button, is worked from the keyboard alone.
        button = find(find(frame, "panel", "Code page"), "push button")
        Atspi.Component.grab_focus(button)
        settle()
        press(RETURN)
        dialog = top_level(app, "dialog", "Set Code Page")
        check(dialog is not None, "Enter on the code page button opens its dialog")
        if dialog is not None:
            start, order = tab_round(dialog)
            check(order[-1] == start and "nothing" not in [r for r, _ in order],
                  "Tab goes round the dialog's controls")
            check(any(role == "list item" for role, _ in order), "Tab reaches the list of code pages")
            check(("push button", "OK") in order and ("push button", "Cancel") in order, "Tab reaches OK and Cancel")
            check(all(name for _, name in order), "every control of the dialog is named")
            press(ESCAPE)
            check(top_level(app, "dialog", "Set Code Page", shown=False) is not None, "Esc closes the dialog")

        # "Blocks...", "Check Table...", "Test on File..." and "Find in Game Data..." from the
        # menu: Tab goes round each, every control named, and Esc closes it.
        for item, title in [("Blocks...", "Blocks"), ("Check Table...", "Check Table"),
                            ("Test on File...", "Test on File"), ("Find in Game Data...", "Find in Game Data")]:
            menu_item = find(frame, "menu item", item, skip=())
            Atspi.Action.do_action(menu_item, 0)
            dialog = top_level(app, "dialog", title)
            check(dialog is not None, "%r opens its dialog" % item)
            if dialog is None:
                continue
            settle(1.0)
            start, order = tab_round(dialog)
            check(start is not None and order[-1] == start, "Tab goes round %r" % title)
            check(all(name for _, name in order), "every control of %r that Tab reaches is named" % title)
            press(ESCAPE)
            check(top_level(app, "dialog", title, shown=False) is not None, "Esc closes %r" % title)
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
    print("%d failed" % len(failures) if failures else "all passed")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    sys.exit(1 if failures else 0)
