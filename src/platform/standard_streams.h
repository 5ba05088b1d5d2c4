// The program's standard input, output and error, whatever descriptors it was given.
//
//   keepStandardStreamsOpen()  first thing in the program: any of standard input, output and
//                              error that is closed is held by a stand-in that reads nothing
//                              and refuses every write (EBADF, as a closed one would), so no
//                              file, pipe or display connection the program opens later can
//                              take its place and receive the program's messages. On
//                              Windows the program has no console of its own (a double-click
//                              opens no console window): started from a console, it attaches
//                              to it, and a stream not redirected elsewhere writes there. Both
//                              output streams write "\n" alone, byte for byte as printed.
//   muteErrorOutput()          sends standard error nowhere until restoreErrorOutput(), for
//                              calls into libraries that print their own chatter (a display
//                              library telling why it found no display) where the program
//                              says what failed itself, in one line.
//   restoreErrorOutput()       standard error back as it was; harmless when not muted. May be
//                              called from another thread while the main thread is stuck.
//   errorOutputIsTerminal()    whether standard error goes to a terminal, where a progress
//                              line may redraw itself.
//   writeErrorLineNow(text)    writes text and a newline to standard error at once, without
//                              the C library's buffers or locks, so it works from a watchdog
//                              while the main thread is stuck anywhere.
#pragma once

void keepStandardStreamsOpen();
void muteErrorOutput();
void restoreErrorOutput();
bool errorOutputIsTerminal();
void writeErrorLineNow(const char* text);
