// What several benchmarks share: the offline display they draw into, a run of the show in
// it, and running the program itself as a child process.
//
//   openBenchDisplay()   opens the show's display as the offline modes do (SDL's offscreen
//                        driver, no message boxes) on the first call; later calls say whether
//                        that first opening worked
//   startBenchRun()      a run of the show as the offline modes start one, on a fresh GL
//                        context: state reset, no key pressed, no sound card, the virtual
//                        clock at 0, start-up done
//   endBenchRun()        its releases performed and the show shut down
//   msSince(start)       the wall time since start on the steady clock, ms
//   runProgram(args)     runs args[0] with the rest as its arguments, standard output to
//                        /dev/null, and waits for it: whether it exited 0, its wall time, its
//                        processor time, minor page faults and peak resident memory
//   runProgramUntilFrame(args, frame)
//                        the same for an offline --record, reading its progress line on
//                        standard error: notes the moment each "frame N/" mark appears, and
//                        once a mark reaches frame `frame` stops the run with SIGINT (which
//                        it serves by removing what it wrote, exit 130, taken as success);
//                        frame 0 lets it run to its end
#pragma once
#include <chrono>
#include <string>
#include <vector>

bool openBenchDisplay();
void startBenchRun();
void endBenchRun();
double msSince(std::chrono::steady_clock::time_point start);

// A progress mark of a --record: frames written by then, ms since the spawn.
struct ProgressMark {
  int frame;
  double ms;
};

struct ProgramRun {
  bool ok;                             // started and exited with 0 (or 130 once stopped)
  double wallMs;                       // from the spawn to the end of the wait
  double cpuMs;                        // user + system time of the child and its children
  long pageFaults;                     // minor page faults of the child
  long peakRssKb;                      // largest resident set of the child or its children
  std::vector<ProgressMark> progress;  // runProgramUntilFrame only, first mark first
};

ProgramRun runProgram(std::vector<std::string> args);
ProgramRun runProgramUntilFrame(std::vector<std::string> args, int frame);
