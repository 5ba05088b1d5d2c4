// Runs of the whole show in the headless context, for tests that start the show afresh,
// many times in one process, and compare what the runs draw.
//
//   renewShowRun()        what the program does between two runs of the show, and no key
//                         pressed: a fresh GL context (the test fails without one) and
//                         resetShowState(). The start-up is the caller's.
//   startOfflineShowRun() renewShowRun, then the start-up every offline run does
//                         (initOfflineShow): no sound card, the virtual clock at 0.
//   endShowRun()          the releases the director has not reached yet performed, and the
//                         show shut down.
#pragma once

void renewShowRun();
void startOfflineShowRun();
void endShowRun();
