// Other programs this one starts (the ffmpeg encoder), fed through a pipe to their standard
// input. One implementation per OS (process_posix.cpp, process_windows.cpp). A call that
// fails sets reason to the system's text for the failure.
//
//   ignoreBrokenPipes()     process-wide from then on: a write to a pipe or socket whose
//                           reader has gone fails (PipeWrite::Closed) instead of ending this
//                           program. Call it before starting a program to write to, or
//                           before connecting to a display.
//   findOnPath(name)        true when an executable program of that name is on PATH (where
//                           PATH is unset, on the system's default path, as the shell looks).
//   currentProcessId()      this program's process id, for unique file names.
//   processorTimeUs()       the processor time this program has used so far, all its threads
//                           together, in microseconds.
//   setEnvironment(name, value)  sets an environment variable of this program (and of the
//                           libraries and programs it starts).
//   startProgram(args, child, reason)
//                           starts the program args[0], looked up on PATH, with args as its
//                           arguments and the read end of a new pipe as its standard input;
//                           standard output is this program's, standard error a pipe read
//                           by readProgramMessages (so its words never land inside this
//                           program's progress line); the signals this
//                           program catches or ignores are back at their defaults in it
//                           (but a stop signal it was started with ignored stays ignored), it
//                           is in a process group of its own (a terminal's Ctrl-C reaches
//                           only this program, which alone ends the program's input), and
//                           no other file of this program is open in it. child gets the
//                           program and the pipe's write end, which never blocks. reason
//                           says which step failed and names the program: "cannot make a
//                           pipe to ffmpeg: ..." or "cannot start ffmpeg: ...".
//   writeToProgram(child, bytes, size, waitMs, written, reason)
//                           one write of up to size bytes to the program's input; written
//                           says how many went. When the pipe is full it waits up to waitMs
//                           for room and writes nothing. Closed once the program stopped
//                           reading, Failed (with reason) for any other failure.
//   closeProgramInput(child)  closes the pipe, so the program sees the end of its input.
//   readProgramMessages(child, text)  appends to text what the program has written to its
//                           standard error so far; never blocks.
//   programExited(child, exit)  true, with how it ended, once the program has ended, or
//                           once it cannot be waited for (reaped behind this program's back:
//                           then exit.waitError holds the system's error and how it ended is
//                           unknown); false while it runs. Never blocks. The program is
//                           reaped. A program started with SIGCHLD ignored, which lets the
//                           system reap its children unseen, has it back at its default once
//                           it starts a program.
//   endedWell(exit)         true only for an exit with code 0 that was seen.
//   describeExit(exit)      how the program ended, for a message: "exited with code 3",
//                           "was killed by signal 9 (Killed)", "could not be waited for: No
//                           child processes".
//   killProgram(child)      closes the pipes, ends the program at once and reaps it.
// A started program is owned (stop_signals.h) until it is reaped, so that a stop the run
// cannot serve still ends it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ChildProgram {
  intptr_t process = -1;   // the running program: a process id, or a HANDLE's value; -1 none
  intptr_t input = -1;     // write end of the pipe to its standard input; -1 when closed
  intptr_t messages = -1;  // read end of the pipe from its standard error; -1 when closed
};

struct ProgramExit {
  bool bySignal = false;  // ended by a signal rather than by exiting
  int code = 0;           // its exit code, or the signal's number
  int waitError = 0;      // 0, or the system's error number when it could not be waited for
};

inline bool endedWell(const ProgramExit& exit) {
  return exit.waitError == 0 && !exit.bySignal && exit.code == 0;
}

enum class PipeWrite { Written, Closed, Failed };

void ignoreBrokenPipes();
bool findOnPath(const char* name);
int currentProcessId();
uint64_t processorTimeUs();
void setEnvironment(const char* name, const char* value);
bool startProgram(std::vector<std::string> args, ChildProgram& child, std::string& reason);
PipeWrite writeToProgram(ChildProgram& child, const unsigned char* bytes, size_t size, int waitMs,
                         size_t& written, std::string& reason);
void closeProgramInput(ChildProgram& child);
void readProgramMessages(ChildProgram& child, std::string& text);
std::string describeExit(const ProgramExit& exit);
bool programExited(ChildProgram& child, ProgramExit& exit);
void killProgram(ChildProgram& child);
