/*
 * Brackets each run of the show: context and state are renewed before start-up, and outstanding
 * releases come before shutdown.
 */
#include "support/show_run.h"

#include <gtest/gtest.h>

#include "director/director.h"
#include "director/show_lifecycle.h"
#include "platform/display.h"
#include "platform/events.h"

void renewShowRun() {
  ASSERT_TRUE(renewShowContext());
  resetShowState();
  setLastKeyCode(0);
}

void startOfflineShowRun() {
  // Without a context this returns before initOfflineShow.
  ASSERT_NO_FATAL_FAILURE(renewShowRun());
  initOfflineShow();
}

void endShowRun() {
  performRemainingReleases();
  shutdownShow();
}
