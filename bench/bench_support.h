// What several benchmarks share: the offline display they draw into, and running the program
// itself as a child process.
//
//   openBenchDisplay()   opens the show's display as the offline modes do (SDL's offscreen
//                        driver, no message boxes) on the first call; later calls say whether
//                        that first opening worked
//   runProgram(args)     runs args[0] with the rest as its arguments, standard output to
//                        /dev/null, and waits for it: whether it exited 0, its wall time, and
//                        its processor time and minor page faults
#pragma once
#include <string>
#include <vector>

bool openBenchDisplay();

struct ProgramRun {
  bool ok;          // started and exited with 0
  double wallMs;    // from the spawn to the end of the wait
  double cpuMs;     // user + system time of the child
  long pageFaults;  // minor page faults of the child
};

ProgramRun runProgram(std::vector<std::string> args);
