// The player's keys taken together: where a run of seek keys leads and whether its Spaces
// toggle the pause.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "director/timeline.h"
#include "platform/events.h"
#include "shell/live_controls.h"

namespace {

TEST(LiveKeys, SeekKeysAddUpToOneSeekAndSpacesToggleByParity) {
  const uint32_t L = kKeyLeft, R = kKeyRight, U = kKeyPageUp, D = kKeyPageDown, H = kKeyHome,
                 S = kKeySpace, E = kEscapeKey, A = 'a';
  const uint32_t end = kShowEndAfterMs;
  const struct {
    std::vector<uint32_t> keys;
    uint32_t nowMs;
    bool seek;
    uint32_t seekMs;  // where the seek leads (0 when none)
    bool togglePause;
  } cases[] = {
      {{}, 60000, false, 0, false},
      {{A, E}, 60000, false, 0, false},  // other keys count for nothing
      {{R}, 60000, true, 65000, false},
      {{L}, 60000, true, 55000, false},
      {{U}, 60000, true, 90000, false},
      {{D}, 60000, true, 30000, false},
      {{H}, 60000, true, 0, false},
      {{U, U, L, A, R, R}, 60000, true, 125000, false},  // 60 + 30 + 30 - 5 + 5 + 5 s
      {{U, H, R, R}, 60000, true, 10000, false},         // Home starts the sum from 0
      {{R, H}, 60000, true, 0, false},
      {{H, D, R}, 60000, true, 0, false},              // below 0 only once added up
      {{D, D, D, U, U}, 60000, true, 30000, false},    // not held at 0 on the way
      {{U, U, U, U, L}, 100000, true, end, false},     // held at the show's end
      {{U, U, U, U, L, L}, 150000, true, end, false},  // added first, then held
      {{std::vector<uint32_t>(400, U)}, 60000, true, end, false},
      {{std::vector<uint32_t>(800, L)}, 60000, true, 0, false},
      {{S}, 60000, false, 0, true},
      {{S, S}, 60000, false, 0, false},
      {{S, R, S, S}, 60000, true, 65000, true},
      {{S, U, S, H, S, S}, 60000, true, 0, false},
      {{std::vector<uint32_t>(401, S)}, 60000, false, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys) + " from " + std::to_string(c.nowMs));
    const KeyFold fold = foldLiveKeys(c.keys, c.nowMs);
    EXPECT_EQ(fold.seek, c.seek);
    if (c.seek) EXPECT_EQ(fold.seekMs, c.seekMs);
    EXPECT_EQ(fold.togglePause, c.togglePause);
  }
}

// The volume keys in order: M toggles the mute, each step key moves 10 % within 0 .. 100
// and unmutes, every other key changes nothing.
TEST(LiveKeys, VolumeKeysStepByTenWithinTheRangeAndMToggles) {
  const uint32_t M = kKeyM, D9 = kKey9, D0 = kKey0, Mi = kKeyMinus, P = kKeyPlus, Eq = kKeyEquals,
                 KM = kKeyKeypadMinus, KP = kKeyKeypadPlus, S = kKeySpace, A = 'a';
  const struct {
    std::vector<uint32_t> keys;
    Volume before;
    Volume after;
  } cases[] = {
      {{}, {70, false}, {70, false}},
      {{A, S, kKeyRight}, {70, false}, {70, false}},  // not volume keys
      {{D9}, {70, false}, {60, false}},
      {{Mi}, {70, false}, {60, false}},
      {{KM}, {70, false}, {60, false}},
      {{D0}, {70, false}, {80, false}},
      {{P}, {70, false}, {80, false}},
      {{Eq}, {70, false}, {80, false}},
      {{KP}, {70, false}, {80, false}},
      {{D0, D0, D0, D0}, {70, false}, {100, false}},     // held at 100
      {{D0, D0, D0, D0, D9}, {70, false}, {90, false}},  // held on the way, in order
      {{D9, D9}, {10, false}, {0, false}},               // held at 0
      {{D9, D9, D0}, {10, false}, {10, false}},
      {{D9}, {5, false}, {0, false}},  // a --volume between the steps
      {{M}, {70, false}, {70, true}},
      {{M, M}, {70, false}, {70, false}},
      {{M, D0}, {70, false}, {80, false}},  // a step unmutes
      {{D0, M}, {70, false}, {80, true}},
      {{M}, {70, true}, {70, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys) + " from " + std::to_string(c.before.percent) +
                 (c.before.muted ? " muted" : ""));
    const Volume after = foldVolumeKeys(c.keys, c.before);
    EXPECT_EQ(after.percent, c.after.percent);
    EXPECT_EQ(after.muted, c.after.muted);
  }
}

}  // namespace
