/* Shows a camera in a window until a key is pressed or the window is closed: window ADDRESS */

#include <stdio.h>
#include <stdlib.h>
#include <vantrel/live_stream.h>
#include <xcb/xcb.h>

/* Prints changes only. The last state is kept between calls and starts at 0, so a first report of
   0 prints nothing. */
static void onStatus(int state) {
    static int previous = 0;
    if (state != previous) {
        puts(state == LIVE_STREAM_ONLINE ? "online" : "offline");
        previous = state;
    }
}

static xcb_window_t makeWindow(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    /* The values must stand in the order of their mask bits, background before events, whatever
       the order in the mask expression. */
    const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 800, 600, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    xcb_map_window(connection, window);
    /* xcb buffers requests, so without the flush the window might not appear. */
    xcb_flush(connection);
    return window;
}

static void waitForKey(xcb_connection_t* connection) {
    int pressed = 0;
    xcb_generic_event_t* event = NULL;
    /* The wait gives NULL once the connection is broken, as usually happens when the window is
       closed, because it does not ask for a delete message. Each event belongs to the caller, who
       frees it. */
    while (!pressed && (event = xcb_wait_for_event(connection)) != NULL) {
        pressed = event->response_type == XCB_KEY_PRESS;
        free(event);
    }
}

static int show(xcb_connection_t* connection, const char* address) {
    if (xcb_connection_has_error(connection)) {
        fputs("There is no X display.\n", stderr);
        return EXIT_FAILURE;
    }
    /* The library paints each picture into the window and follows its size. */
    void* window = (void*)(uintptr_t)makeWindow(connection);
    const int stream = LiveStream_OpenStream(address, window, NULL, NULL, onStatus, NULL);
    if (stream == LIVE_STREAM_FAILED) {
        fprintf(stderr, "The camera at %s cannot be opened.\n", address);
        return EXIT_FAILURE;
    }
    waitForKey(connection);
    /* The stream is closed before main disconnects, while the window still exists unless the user
       closed it. */
    return LiveStream_CloseStream(stream) == LIVE_STREAM_OK ? EXIT_SUCCESS : EXIT_FAILURE;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "Usage: %s ADDRESS\n", argv[0]);
        return EXIT_FAILURE;
    }
    /* Does not return NULL on failure. show checks the connection for errors, and even a failed
       one has to be disconnected. */
    xcb_connection_t* connection = xcb_connect(NULL, NULL);
    const int result = show(connection, argv[1]);
    xcb_disconnect(connection);
    return result;
}
