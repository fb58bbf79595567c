"""The program as an assistive technology sees it over AT-SPI. Each test runs in a private session
bus (dbus-run-session) with its own X server: a11y_test.py PROGRAM Class.test_name"""
import sys
import time
import unittest

from a11y_session import (Atspi, EventLog, XDisplay, children, describe, find_application, set_accessibility_enabled,
                          start_program, start_xvfb, states, wait_until)

XK_TAB = 0xFF09

PROGRAM = None
APP_NAME = "vandrell"
MAIN_TITLE = "Vandrell window with dynamic color changing"


class ProgramCase(unittest.TestCase):
    """Starts Xvfb and the program, the session's accessibility first switched on (or not)."""
    accessibility = True
    extra_env = None

    def setUp(self):
        self.server, self.display = start_xvfb()
        self.addCleanup(self.server.terminate)
        if self.accessibility is not None:
            set_accessibility_enabled(self.accessibility)
        self.program = start_program(PROGRAM, self.display, self.extra_env)
        self.addCleanup(self.stop_program)

    def stop_program(self):
        if self.program.poll() is None:
            self.program.terminate()
        self.out, self.err = self.program.communicate(timeout=10)

    def application(self):
        return find_application(APP_NAME)

    def top_level(self, role, name):
        def look():
            for window in children(self.application()):
                if window.get_role_name() == role and window.get_name() == name:
                    return window
            return None
        return wait_until(look, what="%s '%s'" % (role, name))

    def child(self, parent, role, name):
        found = [c for c in children(parent) if c.get_role_name() == role and c.get_name() == name]
        self.assertEqual(len(found), 1, "one %s '%s' in:\n%s" % (role, name, "\n".join(describe(parent))))
        return found[0]


class MainWindowTree(ProgramCase):
    def test_main_window_is_a_frame_of_panes_label_and_buttons(self):
        frame = self.top_level("frame", MAIN_TITLE)
        self.assertTrue({"active", "showing", "visible", "enabled"} <= states(frame))
        roles = sorted(c.get_role_name() for c in children(frame))
        self.assertEqual(roles, ["label", "panel", "panel", "push button", "push button"])
        for name in ("Close", "Click To Change Window Color"):
            button = self.child(frame, "push button", name)
            self.assertTrue({"enabled", "sensitive", "focusable", "showing"} <= states(button), name)

    def test_button_with_the_focus_look_is_the_focused_one(self):
        frame = self.top_level("frame", MAIN_TITLE)
        focused = [c.get_name() for c in children(frame) if "focused" in states(c)]
        self.assertEqual(focused, ["Click To Change Window Color"])

    def test_extents_are_where_the_window_is_on_the_screen(self):
        frame = self.top_level("frame", MAIN_TITLE)
        outer = frame.get_extents(Atspi.CoordType.SCREEN)
        self.assertGreater(outer.width, 100)
        self.assertGreater(outer.height, 100)
        for child in children(frame):
            box = child.get_extents(Atspi.CoordType.SCREEN)
            inside = (outer.x <= box.x and box.x + box.width <= outer.x + outer.width and outer.y <= box.y and
                      box.y + box.height <= outer.y + outer.height)
            self.assertTrue(inside, "%s '%s' lies in its window" % (child.get_role_name(), child.get_name()))


class ColorDialog(ProgramCase):
    def open_dialog(self):
        frame = self.top_level("frame", MAIN_TITLE)
        button = self.child(frame, "push button", "Click To Change Window Color")
        self.assertEqual(button.get_action_name(0), "press")
        self.assertTrue(button.do_action(0))
        return self.top_level("dialog", "RGB Values")

    def test_press_on_the_color_button_opens_the_modal_dialog(self):
        dialog = self.open_dialog()
        self.assertTrue({"modal", "active", "showing"} <= states(dialog))
        submit = self.child(dialog, "push button", "Submit")
        self.assertIn("is-default", states(submit))

    def test_boxes_are_named_by_their_row_label_and_described_by_their_column(self):
        dialog = self.open_dialog()
        boxes = [c for c in children(dialog) if c.get_role_name() == "combo box"]
        seen = sorted((box.get_description(), box.get_name()) for box in boxes)
        expected = sorted((column, row) for column in ("Main Window", "Left Window", "Right Window")
                          for row in ("Red", "Green", "Blue"))
        self.assertEqual(seen, expected)
        for box in boxes:
            self.assertTrue({"collapsed", "expandable", "focusable"} <= states(box))
            self.assertEqual([c.get_role_name() for c in children(box)], ["entry"])
            self.assertIn("editable", states(children(box)[0]))


class Operating(ColorDialog):
    def test_tab_reports_the_button_that_takes_the_focus_look(self):
        frame = self.top_level("frame", MAIN_TITLE)
        box = frame.get_extents(Atspi.CoordType.SCREEN)
        x = XDisplay(self.display)
        x.move_pointer(box.x + box.width // 2, box.y + 40)
        log = EventLog("focus:", "object:state-changed:focused")
        x.press_key(XK_TAB)
        log.wait_for(lambda e: e[1:] == ("push button", "Close", 1), what="focus on Close")
        x.press_key(XK_TAB)
        log.wait_for(lambda e: e[1:] == ("push button", "Click To Change Window Color", 1), what="focus back")
        focused = [c.get_name() for c in children(frame) if "focused" in states(c)]
        self.assertEqual(focused, ["Click To Change Window Color"])

    def test_typing_three_boxes_and_submitting_recolours_the_left_pane(self):
        frame = self.top_level("frame", MAIN_TITLE)
        panes = sorted((p.get_extents(Atspi.CoordType.SCREEN) for p in children(frame) if p.get_role_name() == "panel"),
                       key=lambda box: box.x)
        dialog = self.open_dialog()
        log = EventLog("object:children-changed", "object:text-changed")
        for row, value in (("Red", "10"), ("Green", "200"), ("Blue", "30")):
            box = [c for c in children(dialog) if c.get_role_name() == "combo box" and c.get_name() == row and
                   c.get_description() == "Left Window"][0]
            entry = children(box)[0]
            self.assertTrue(entry.set_text_contents(value))
            self.assertEqual(entry.get_text(0, -1), value)
        log.wait_for(lambda e: e[0] == "object:text-changed:insert" and e[1] == "entry", what="a text insertion")
        self.assertTrue(self.child(dialog, "push button", "Submit").do_action(0))
        log.wait_for(lambda e: e[0] == "object:children-changed:remove", what="the dialog leaving")
        wait_until(lambda: all(w.get_role_name() != "dialog" for w in children(self.application())),
                   what="the dialog gone from the tree")
        left = panes[0]
        x = XDisplay(self.display)
        wait_until(lambda: x.pixel(left.x + left.width // 2, left.y + left.height // 2) == (10, 200, 30),
                   what="the left pane in the new colour")


class WithoutAssistiveTechnology(ProgramCase):
    """The program starts as before, registers nothing and prints nothing."""
    accessibility = None  # no launcher on the bus at all

    def assert_quiet_and_unregistered(self):
        time.sleep(1.5)
        self.assertIsNone(self.program.poll(), "the program runs")
        desktop = Atspi.get_desktop(0)
        desktop.clear_cache()
        names = [desktop.get_child_at_index(i).get_name() for i in range(desktop.get_child_count())]
        self.assertNotIn(APP_NAME, names)
        self.stop_program()
        self.assertEqual((self.out, self.err), (b"", b""))

    def test_no_accessibility_bus(self):
        self.assert_quiet_and_unregistered()


class AssistiveTechnologyOff(WithoutAssistiveTechnology):
    accessibility = False

    def test_accessibility_switched_off(self):
        self.assert_quiet_and_unregistered()


class BridgeRefused(WithoutAssistiveTechnology):
    extra_env = {"NO_AT_BRIDGE": "1"}
    accessibility = True

    def test_no_at_bridge_set(self):
        self.assert_quiet_and_unregistered()


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
