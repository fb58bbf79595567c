"""The program as an assistive technology sees it over AT-SPI. Each test runs in a private session
bus (dbus-run-session) with its own X server: a11y_test.py PROGRAM Class.test_name"""
import subprocess
import sys
import time
import unittest

from a11y_session import (Atspi, EventLog, XDisplay, children, describe, find_application, set_accessibility_enabled,
                          start_program, start_xvfb, states, wait_until)

XK_TAB = 0xFF09
XK_RETURN = 0xFF0D
XK_DOWN = 0xFF54
XK_F4 = 0xFFC1
XK_SPACE = 0x0020
XK_ALT_L = 0xFFE9

PROGRAM = None
APP_NAME = "vandrell"
MAIN_TITLE = "Vandrell window with dynamic color changing"


class ProgramCase(unittest.TestCase):
    """Starts Xvfb and the program, the session's accessibility first switched on (or not)."""
    accessibility = True
    extra_env = None
    screen = "1024x768"
    resources = None  # X resources set on the server before the program starts, as xrdb at a login

    def setUp(self):
        self.server, self.display = start_xvfb(self.screen)
        self.addCleanup(self.server.terminate)
        if self.resources:
            # A connection held open, or the server resets, and its resources go, when xrdb leaves.
            self.holder = XDisplay(self.display)
            subprocess.run(["xrdb", "-display", self.display, "-merge"], input=self.resources, text=True, check=True)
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
        if len(found) != 1:
            self.fail("one %s '%s' in:\n%s" % (role, name, "\n".join(describe(parent))))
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
            self.assertEqual([c.get_role_name() for c in children(box)], ["entry", "list"])
            self.assertIn("editable", states(children(box)[0]))

    # Return, as a keyboard user opens it: the color button keeps its focus look behind the dialog.
    def test_only_the_dialog_holds_the_focus_while_it_is_open(self):
        self.pointer_into(self.top_level("frame", MAIN_TITLE)).press_key(XK_RETURN)
        dialog = self.top_level("dialog", "RGB Values")
        wait_until(lambda: "focused" in states(children(self.boxes(dialog)[("Main Window", "Red")])[0]),
                   what="the focus in the main red box")
        frame = self.top_level("frame", MAIN_TITLE)
        focused = [c.get_name() for c in children(frame) if "focused" in states(c)]
        self.assertEqual(focused, [], "the owner's focus look is no focus while the dialog has the keyboard")

    def boxes(self, dialog):
        """The dialog's combo boxes by (column, row): ("Left Window", "Green")."""
        return {(c.get_description(), c.get_name()): c for c in children(dialog) if c.get_role_name() == "combo box"}

    def pointer_into(self, window):
        """Moves the pointer over the window's caption, where the keyboard's input goes without a manager."""
        box = window.get_extents(Atspi.CoordType.SCREEN)
        x = XDisplay(self.display)
        x.move_pointer(box.x + box.width // 2, box.y + 10)
        return x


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


class ComboLists(ColorDialog):
    def test_each_box_has_its_list_of_selectable_items(self):
        boxes = self.boxes(self.open_dialog())
        self.assertEqual(len(boxes), 9)
        for (column, row), box in boxes.items():
            items = children(box)[1]
            self.assertEqual((items.get_role_name(), items.get_name(), items.get_description()), ("list", row, column))
            # The items, then the list's scroll bar.
            self.assertEqual(items.get_child_count(), 257, row)
            self.assertEqual(items.get_child_at_index(256).get_role_name(), "scroll bar")
            self.assertEqual(box.get_n_selected_children(), 0, "the text was set, no item chosen")
            for i in (0, 17, 255):
                item = items.get_child_at_index(i)
                self.assertEqual((item.get_role_name(), item.get_name(), item.get_index_in_parent()),
                                 ("list item", str(i), i))
                self.assertTrue({"selectable", "enabled"} <= states(item), i)
                self.assertNotIn("showing", states(item), "the list is closed")
        names = [item.get_name() for item in children(children(boxes[("Main Window", "Red")])[1])]
        self.assertEqual(names[:256], [str(i) for i in range(256)])

    def test_choosing_an_item_through_the_selection_sets_the_box_text(self):
        dialog = self.open_dialog()
        x = self.pointer_into(dialog)
        # The combo box's own selection on a closed box, and its list's on a dropped one.
        for column, row, value, dropped in (("Left Window", "Green", 200, False), ("Main Window", "Red", 30, True)):
            box = self.boxes(dialog)[(column, row)]
            entry, items = children(box)
            log = EventLog("object:selection-changed", "object:state-changed:expanded")
            if dropped:
                x.press_key(XK_F4)
                log.wait_for(lambda e: e[:2] == ("object:state-changed:expanded", "combo box") and e[3] == 1,
                             what="the list dropped")
            self.assertTrue((items if dropped else box).select_child(value))
            self.assertEqual(entry.get_text(0, -1), str(value))
            self.assertEqual(box.get_selected_child(0).get_name(), str(value))
            self.assertTrue(items.is_child_selected(value))
            self.assertIn("selected", states(items.get_child_at_index(value)))
            self.assertNotIn("selected", states(items.get_child_at_index(value - 1)))
            log.wait_for(lambda e: e[:3] == ("object:selection-changed", "combo box", row), what="selection-changed")
            self.assertIn("collapsed", states(box), "a choice closes the list")

    def test_down_key_moves_the_selection_and_tells_it(self):
        dialog = self.open_dialog()
        box = self.boxes(dialog)[("Main Window", "Red")]
        entry, items = children(box)
        self.assertIn("focused", states(entry))
        log = EventLog("object:selection-changed")
        self.pointer_into(dialog).press_key(XK_DOWN)
        log.wait_for(lambda e: e[1:3] == ("combo box", "Red"), what="selection-changed on the box")
        log.wait_for(lambda e: e[1:3] == ("list", "Red"), what="selection-changed on its list")
        self.assertEqual(entry.get_text(0, -1), "237", "from the item the text names, 236, one down")
        self.assertEqual(box.get_selected_child(0).get_name(), "237")

    def test_list_drops_and_closes_with_expanded_and_collapsed_events(self):
        dialog = self.open_dialog()
        box = self.boxes(dialog)[("Main Window", "Red")]
        entry, items = children(box)
        x = self.pointer_into(dialog)
        field = box.get_extents(Atspi.CoordType.SCREEN)

        def click_arrow():
            x.click(field.x + field.width - 6, field.y + field.height // 2)
            x.move_pointer(field.x + field.width // 2, field.y - 30)
        self.assertEqual(box.get_action_name(0), "press")
        for name, toggle in (("F4", lambda: x.press_key(XK_F4)), ("the arrow", click_arrow),
                             ("its press action", lambda: self.assertTrue(box.do_action(0)))):
            log = EventLog("object:state-changed:expanded", "object:state-changed:collapsed")
            toggle()
            log.wait_for(lambda e: e == ("object:state-changed:expanded", "combo box", "Red", 1), what=name)
            self.assertTrue({"expanded", "showing"} <= states(box) and "showing" in states(items), name)
            current = box.get_selected_child(0)
            self.assertEqual(current.get_name(), entry.get_text(0, -1), "the item the text names is highlighted")
            self.assertTrue({"selected", "showing"} <= states(current), name)
            toggle()
            log.wait_for(lambda e: e == ("object:state-changed:collapsed", "combo box", "Red", 1), what=name)
            self.assertTrue({"expanded", "collapsed"} & states(box) == {"collapsed"}, name)
            self.assertNotIn("showing", states(items), name)


class Menus(ColorDialog):
    def open_menu(self, opener):
        log = EventLog("focus:", "object:state-changed:focused")
        opener()
        menu = self.top_level("menu", "")
        return menu, log

    def test_system_menu_items_click_close(self):
        dialog = self.open_dialog()
        x = self.pointer_into(dialog)
        menu, log = self.open_menu(lambda: x.press_key(XK_SPACE, XK_ALT_L))
        items = children(menu)
        self.assertEqual([(i.get_role_name(), i.get_name()) for i in items],
                         [("menu item", "Restore"), ("menu item", "Move"), ("menu item", "Size"),
                          ("menu item", "Minimize"), ("menu item", "Maximize"), ("separator", ""),
                          ("menu item", "Close")])
        enabled = [i.get_name() for i in items if "enabled" in states(i)]
        self.assertEqual(enabled, ["Move", "Close"])
        log.wait_for(lambda e: e[1:] == ("menu item", "Move", 1), what="focus on the first enabled item")
        close = items[-1]
        self.assertEqual((close.get_n_actions(), close.get_action_name(0)), (1, "click"))
        self.assertTrue(close.do_action(0))
        wait_until(lambda: all(w.get_role_name() not in ("dialog", "menu") for w in children(self.application())),
                   what="the menu and the dialog gone")

    def test_edit_shortcut_menu_select_all(self):
        dialog = self.open_dialog()
        entry = children(self.boxes(dialog)[("Main Window", "Red")])[0]
        self.assertTrue(entry.set_caret_offset(1))
        box = entry.get_extents(Atspi.CoordType.SCREEN)
        x = XDisplay(self.display)
        menu, log = self.open_menu(lambda: x.click(box.x + box.width - 4, box.y + box.height // 2, button=3))
        items = children(menu)
        self.assertEqual([i.get_name() for i in items], ["Undo", "", "Cut", "Copy", "Paste", "Delete", "", "Select All"])
        self.assertTrue(items[-1].do_action(0))
        wait_until(lambda: all(w.get_role_name() != "menu" for w in children(self.application())), what="menu gone")
        selection = entry.get_selection(0)
        self.assertEqual((selection.start_offset, selection.end_offset), (0, 3))


class Layout(ProgramCase):
    def extents(self, objects):
        return [tuple(getattr(o.get_extents(Atspi.CoordType.SCREEN), k) for k in ("x", "y", "width", "height"))
                for o in objects]

    def test_layout_tells_the_new_bounds(self):
        frame = self.top_level("frame", MAIN_TITLE)
        panes = sorted((c for c in children(frame) if c.get_role_name() == "panel"),
                       key=lambda p: p.get_extents(Atspi.CoordType.SCREEN).x)
        buttons = [self.child(frame, "push button", name) for name in ("Close", "Click To Change Window Color")]
        x = XDisplay(self.display)
        left, right = self.extents(panes)
        outer = frame.get_extents(Atspi.CoordType.SCREEN)
        divider_x = (left[0] + left[2] + right[0]) // 2
        caption = (outer.x + outer.width // 3, outer.y + 8)

        def maximise():
            x.click(*caption)
            x.click(*caption)
        # A drag of the divider moves the panes; maximising moves the buttons too.
        for what, act, moved in (("divider drag", lambda: x.drag(divider_x, left[1] + 50, divider_x + 60, left[1] + 50),
                                  panes),
                                 ("maximise", maximise, panes + buttons)):
            before = self.extents(moved)
            log = EventLog("object:bounds-changed")
            act()
            for obj in moved:
                name = obj.get_name()
                log.wait_for(lambda e: e[2] == name and e[1] == obj.get_role_name(), what="%s: %s" % (what, name))
            after = self.extents(moved)
            for obj, old, new in zip(moved, before, after):
                self.assertNotEqual(old, new, "%s: %s" % (what, obj.get_role_name()))
            if what == "divider drag":
                self.assertEqual(after[0][2], before[0][2] + 60)


class AtScaleTwo(ProgramCase):
    extra_env = {"PLAT_SCALE": "2"}
    screen = "2048x1536"

    def test_extents_are_in_the_device_pixels_of_the_x_window(self):
        frame = self.top_level("frame", MAIN_TITLE)
        box = frame.get_extents(Atspi.CoordType.SCREEN)
        x = XDisplay(self.display)
        self.assertEqual((box.x, box.y, box.width, box.height), x.window_named(MAIN_TITLE))
        self.assertEqual((box.width, box.height), (1600, 1200))
        close = self.child(frame, "push button", "Close").get_extents(Atspi.CoordType.WINDOW)
        self.assertEqual((close.width, close.height), (160, 52))


class AtDpi192(AtScaleTwo):
    extra_env = None
    resources = "Xft.dpi: 192\n"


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
