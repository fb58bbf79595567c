/* The physical floor: a raw XCB window of the same size, mapped and filled with the main color
 * by the server when it is first exposed. It stays until it is killed, as the other references do,
 * so that the measuring probe can read its pixels back from the server. */
#include <stdlib.h>
#include <xcb/xcb.h>

int main(void) {
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_EXPOSURE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 112, 84, 800, 600, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t color = 0xece9d8; /* 236, 233, 216 on the 24-bit TrueColor visual */
    xcb_create_gc(c, gc, window, XCB_GC_FOREGROUND, &color);
    xcb_map_window(c, window);
    xcb_flush(c);
    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c))) {
        if ((event->response_type & 0x7f) == XCB_EXPOSE) {
            const xcb_rectangle_t all = {0, 0, 800, 600};
            xcb_poly_fill_rectangle(c, window, gc, 1, &all);
            xcb_flush(c);
        }
        free(event);
    }
    return 0;
}
