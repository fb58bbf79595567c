/* The floor for an interaction: a raw XCB window of the given size at the screen's corner that
 * fills itself in the other of two colors on each key press, as one frame the server draws. While
 * the first button is held it answers each motion as the program answers a divider drag: the
 * strip where the tracking rectangle was is filled back and one is drawn where the pointer is,
 * 6 pixels wide and as tall as the program's (its client area less 80 pixels above and below).
 * A release of the button fills the whole window again, as a key does: the floor for a click.
 * Usage: x_answer WIDTH HEIGHT */
#include <stdlib.h>
#include <xcb/xcb.h>

static const int kFrameTop = 30, kFrameBottom = 4, kStripWidth = 6, kStripMargin = 80;

static xcb_rectangle_t strip_at(int x, uint16_t height) {
    const xcb_rectangle_t r = {(int16_t)(x - 4), (int16_t)(kFrameTop + kStripMargin), kStripWidth,
                               (uint16_t)(height - kFrameTop - kFrameBottom - 2 * kStripMargin)};
    return r;
}

int main(int argc, char** argv) {
    const uint16_t width = argc > 2 ? (uint16_t)atoi(argv[1]) : 800, height = argc > 2 ? (uint16_t)atoi(argv[2]) : 600;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {1, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
                                      XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_1_MOTION};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values);
    xcb_gcontext_t gc = xcb_generate_id(c);
    uint32_t colors[] = {0xece9d8, 0x00e9d8};
    int which = 0, strip_x = -1;
    xcb_create_gc(c, gc, window, XCB_GC_FOREGROUND, &colors[0]);
    xcb_map_window(c, window);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(c);
    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c))) {
        const uint8_t type = event->response_type & 0x7f;
        const int answered = type == XCB_KEY_PRESS || type == XCB_BUTTON_RELEASE;
        if (answered) which = !which;
        if (answered || type == XCB_EXPOSE) {
            const xcb_rectangle_t all = {0, 0, width, height};
            xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colors[which]);
            xcb_poly_fill_rectangle(c, window, gc, 1, &all);
            xcb_flush(c);
        }
        if (type == XCB_BUTTON_PRESS) strip_x = ((xcb_button_press_event_t*)event)->event_x;
        if (type == XCB_MOTION_NOTIFY) {
            const xcb_rectangle_t old = strip_at(strip_x, height);
            strip_x = ((xcb_motion_notify_event_t*)event)->event_x;
            const xcb_rectangle_t now = strip_at(strip_x, height);
            xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colors[which]);
            xcb_poly_fill_rectangle(c, window, gc, 1, &old);
            xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colors[!which]);
            xcb_poly_fill_rectangle(c, window, gc, 1, &now);
            xcb_flush(c);
        }
        free(event);
    }
    return 0;
}
