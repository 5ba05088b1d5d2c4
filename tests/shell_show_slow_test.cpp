// The whole show in one process: offline from start to end, and live play from a chosen
// moment.
//
// The whole show runs offline from start-up to shut-down with a GL error check after every
// frame; QUARTZMOTH_SHOW_FPS sets its frame rate (default 60; the sanitizer run uses fewer
// frames).
//
// initShowFrom renders the show offline up to the moment and then goes live: its last frame
// must be the one `quartzmoth --shot MS --fps N` writes, demo time must go on from MS on the
// live clock, and the music from MS. A second run on a renewed GL context after
// resetShowState must draw what a fresh process draws.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "director/director.h"
#include "director/frame_clock.h"
#include "director/show_lifecycle.h"
#include "offline/png_file.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/framebuffer.h"
#include "platform/events.h"
#include "shell/show.h"
#include "sound/soundtrack.h"
#include "support/headless_gl.h"
#include "support/show_run.h"

extern char** environ;

namespace {

// 46050 ms: the rippling sheet after its random entry at 45000, its light placed by the
// previous frame's caption, after the carved cube's glow and flashes and the break. At 5
// frames a second the last frame at or before it is at 46000 ms.
constexpr uint32_t kFromMs = 46050;
constexpr int kFps = 5;
constexpr uint32_t kLastFrameMs = 46000;

std::vector<unsigned char> framebufferPixels() {
  std::vector<unsigned char> pixels(kShowWidth * kShowHeight * 4);
  readShowFramebuffer(pixels.data());
  return pixels;
}

// What the program does between two runs of the show, without a sound card.
void startFreshRun() {
  renewShowRun();
  useOfflineSoundOutput(true);
}

// The frame `quartzmoth --shot ms FILE --fps fps` writes, bottom row first.
std::vector<unsigned char> shotFromTheProgram(uint32_t ms, int fps) {
  char folder[] = "/tmp/quartzmoth-from-test-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  const std::string path = std::string(folder) + "/shot.png";
  std::string program = QUARTZMOTH_PROGRAM, msText = std::to_string(ms),
              fpsText = std::to_string(fps), shot = "--shot", rate = "--fps";
  std::string pathText = path;
  char* argv[] = {program.data(), shot.data(),    msText.data(), pathText.data(),
                  rate.data(),    fpsText.data(), nullptr};
  // The program's leak check is not this test's business (in a sanitizer build Mesa leaves
  // a few allocations at exit); the rest of the environment passes on.
  std::vector<std::string> settings = {"ASAN_OPTIONS=detect_leaks=0"};
  for (char** setting = environ; *setting != nullptr; ++setting)
    if (std::string(*setting).rfind("ASAN_OPTIONS=", 0) != 0) settings.push_back(*setting);
  std::vector<char*> envp;
  for (std::string& setting : settings) envp.push_back(setting.data());
  envp.push_back(nullptr);
  pid_t child = -1;
  int status = -1;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) == 0)
    waitpid(child, &status, 0);
  std::vector<unsigned char> pixels;
  int width = 0, height = 0;
  const bool read = status == 0 && readPngFile(path, width, height, pixels);
  std::remove(path.c_str());
  std::remove(folder);
  if (!read || width != kShowWidth || height != kShowHeight) return {};
  return pixels;
}

// Alpha is not in the PNG: compare colour only.
void expectSamePicture(const std::vector<unsigned char>& expected,
                       const std::vector<unsigned char>& actual, const char* what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  int differing = 0;
  for (size_t i = 0; i < actual.size(); ++i)
    if (i % 4 != 3 && expected[i] != actual[i]) ++differing;
  EXPECT_EQ(differing, 0) << what << ": channels that differ";
}

TEST(ShowFrom, LastFastForwardFrameIsTheShotThenTimeAndMusicGoOnLiveFromMs) {
  openHeadlessGL();
  startFreshRun();
  initShowFrom(kFromMs, kFps);
  const uint64_t switchedAt = SDL_GetTicks64();  // at or just after the switch to live

  const DirectorState last = directorState();
  EXPECT_EQ(last.demoMs, kLastFrameMs);
  EXPECT_EQ(last.sceneId, 3);
  EXPECT_EQ(musicStatus(), MusicPlaying);
  EXPECT_NEAR(double(musicPositionMs()), double(kFromMs), 1.0);
  const std::vector<unsigned char> fastForwarded = framebufferPixels();

  // Live frames: demo time is MS plus the real time since the switch, and the scene's local
  // time runs on from where the fast-forward left it.
  uint32_t demoMs = 0;
  for (int frame = 0; frame < 8; ++frame) {
    const uint64_t before = SDL_GetTicks64();
    directorFrame();
    glFinish();
    const uint64_t after = SDL_GetTicks64();
    const DirectorState state = directorState();
    demoMs = state.demoMs;
    EXPECT_GE(demoMs, kFromMs + (before - switchedAt)) << "frame " << frame;
    EXPECT_LE(demoMs, kFromMs + (after - switchedAt) + 1) << "frame " << frame;
    EXPECT_EQ(state.sceneId, 3);
    EXPECT_EQ(state.localMs - last.localMs, demoMs - last.demoMs);
    SDL_Delay(25);
  }
  EXPECT_GE(demoMs, kFromMs + 8 * 25);
  expectNoGLError();
  endShowRun();

  const std::vector<unsigned char> shot = shotFromTheProgram(kFromMs, kFps);
  ASSERT_FALSE(shot.empty()) << "quartzmoth --shot did not write its frame";
  expectSamePicture(shot, fastForwarded, "fast-forward's last frame against --shot");
}

TEST(ShowFrom, ASecondRunOnARenewedContextDrawsWhatTheFirstDrew) {
  openHeadlessGL();
  startFreshRun();
  initShowFrom(kFromMs, kFps);
  const std::vector<unsigned char> firstRun = framebufferPixels();
  for (int frame = 0; frame < 5; ++frame) directorFrame();  // leave state behind
  endShowRun();

  startFreshRun();
  initShowFrom(kFromMs, kFps);
  EXPECT_EQ(directorState().demoMs, kLastFrameMs);
  expectSamePicture(firstRun, framebufferPixels(), "second run against the first");
  expectNoGLError();
  endShowRun();
}

// Paused, the show holds the moment: the same last frame, the clock standing at MS, the song
// cued until the pause is lifted, which plays it from MS.
TEST(ShowFrom, PausedItHoldsTheMomentWithTheClockStandingAndTheSongCued) {
  openHeadlessGL();
  startFreshRun();
  initShowFrom(kFromMs, kFps, true);
  EXPECT_EQ(directorState().demoMs, kLastFrameMs);
  const std::vector<unsigned char> held = framebufferPixels();
  SDL_Delay(50);
  EXPECT_EQ(readClockMs(), kFromMs) << "the clock ran while paused";
  EXPECT_EQ(musicStatus(), MusicPlaying);
  EXPECT_EQ(musicPositionMs(), 0u) << "the song played while paused";
  playCuedMusicFrom(kFromMs);
  EXPECT_NEAR(double(musicPositionMs()), double(kFromMs), 1.0);
  endShowRun();

  startFreshRun();
  initShowFrom(kFromMs, kFps);
  expectSamePicture(framebufferPixels(), held, "the paused moment against the playing one");
  expectNoGLError();
  endShowRun();
}

TEST(ShowFrom, FastForwardStopsOnEscape) {
  openHeadlessGL();
  startFreshRun();
  setLastKeyCode(kEscapeKey);
  initShowFrom(kFromMs, kFps);
  EXPECT_EQ(directorState().sceneId, 0);  // no frame was rendered
  setLastKeyCode(0);
  endShowRun();
}

int showFrameRate() {
  const char* text = std::getenv("QUARTZMOTH_SHOW_FPS");
  const int fps = text != nullptr ? std::atoi(text) : 60;
  return fps > 0 ? fps : 60;
}

TEST(WholeShow, RunsOfflineFromStartToEndWithoutAGLError) {
  openHeadlessGL();
  resetDirector();
  setLastKeyCode(0);
  initOfflineShow();
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "after start-up";

  const int fps = showFrameRate();
  uint64_t frame = 0;
  for (; !showFinished(); ++frame) {
    renderOfflineFrame(frame, fps);
    const GLenum error = glGetError();
    ASSERT_EQ(error, static_cast<GLenum>(GL_NO_ERROR))
        << "GL error 0x" << std::hex << error << std::dec << " in frame " << frame << " at "
        << directorState().demoMs << " ms, scene " << directorState().sceneId;
  }
  EXPECT_GT(directorState().demoMs, 158000u);
  EXPECT_LE(directorState().demoMs, 158000u + 1000u / fps + 1);
  EXPECT_EQ(directorState().releaseCount, 7);
  shutdownShow();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "after shut-down";
}

}  // namespace
