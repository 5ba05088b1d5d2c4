// The live display's connection: a display that cuts the program off (another client kills
// its window, the display server goes away) or refuses one of its requests ends the program
// with one line on standard error and exit code 1, never the display library's own lines.
//
//   watchDisplayConnection(message)  from now on, a broken connection or a refused request
//                                    writes message (standard error unmuted first) and ends
//                                    the program with exit code 1 at once; called again, the
//                                    new message replaces the old. First called before the
//                                    display is opened. From then on, too, a copy of the
//                                    program forked without starting another program (SDL's
//                                    message box on X runs in one) ends when the program
//                                    ends, so it cannot keep the connection and the show's
//                                    window. One file per OS: on Linux the X library's error
//                                    handlers and a handler for forks
//                                    (display_connection_posix.cpp); on Windows a window is
//                                    closed, never cut off, and a box is shown in the program
//                                    itself, so nothing is watched
//                                    (display_connection_windows.cpp); nor in a web page,
//                                    which has no display connection
//                                    (display_connection_web.cpp).
//   windowSizeOnDisplay(window, width, height)
//                                    the window's drawable size in pixels as the display has
//                                    it now: on X asked of the server, since another client
//                                    may have resized the window after SDL last heard of it
//                                    and the GL driver asks the server too; on Windows and in
//                                    a web page SDL's (the window's own thread, or the page,
//                                    resizes it).
#pragma once

struct SDL_Window;

void watchDisplayConnection(const char* message);
void windowSizeOnDisplay(SDL_Window* window, int& width, int& height);
