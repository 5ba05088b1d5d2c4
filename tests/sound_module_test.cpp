// The embedded module: its XM header, its length in two players, an accent at every cut and
// flash of the picture, and an offline render that is repeatable, clean and shaped like the show.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "embedded_assets.h"
#include "sound/soundtrack.h"

namespace {

// Cut and flash times of the picture (ms), each wanting an accent in the music.
const uint32_t kCues[] = {14000, 21000, 21350, 21700, 22050, 28400, 28700, 29000, 29450, 30290,
                          37300, 37400, 37500, 37600, 45000, 59800, 82080, 93100, 95000, 95500,
                          95950, 96700, 113000, 128100, 148200, 148600, 149000, 149400, 149800,
                          150200};

// The length test asks for half a second more than this, 152.55 s, so the module cannot run out
// before the show stops it. The renders below pass the same moment in milliseconds as 152050, so
// the two must change together.
constexpr double kStopSeconds = 152.05;  // the show stops the music here
constexpr int kRate = 44100;

class ModuleTest : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests and the readers below can
  // index module.bytes without checking it again.
  void SetUp() override {
    module = findEmbeddedAsset("soundtrack.xm");
    if (!module.bytes) FAIL() << "soundtrack.xm is not built in";
  }
  // XM numbers are little-endian: bytes 04 01 read as 0x0104. The offset is not checked against
  // the module's size, so callers must stay inside it.
  int u16(size_t at) const { return module.bytes[at] | module.bytes[at + 1] << 8; }
  // The high half is made unsigned before the shift, since a value of 0x8000 or more would not fit
  // a signed int once shifted.
  uint32_t u32(size_t at) const { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; }
  EmbeddedAsset module{};
};

TEST_F(ModuleTest, HeaderFacts) {
  // 336 is offset 60 plus the 276-byte header, whose last 256 bytes are the order table. Asserting
  // it first keeps the fixed offsets below inside the module.
  ASSERT_GT(module.size, 336u);
  EXPECT_EQ(std::memcmp(module.bytes, "Extended Module: ", 17), 0);
  EXPECT_EQ(module.bytes[37], 0x1A);
  EXPECT_EQ(u16(58), 0x0104);                 // format version
  EXPECT_EQ(u32(60), 276u);                   // header size
  int orders = u16(64), channels = u16(68), patterns = u16(70), instruments = u16(72);
  EXPECT_GE(orders, 1);
  EXPECT_LE(orders, 256);
  EXPECT_EQ(u16(66), 0);                      // restart position
  EXPECT_GE(channels, 4);
  EXPECT_LE(channels, 32);
  EXPECT_GE(instruments, 9);
  EXPECT_LE(instruments, 13);
  EXPECT_EQ(u16(74) & 1, 1);                  // linear frequency table
  EXPECT_EQ(u16(76), 3);                      // ticks per row
  EXPECT_EQ(u16(78), 130);                    // BPM
  for (int i = 0; i < orders; i++) EXPECT_LT(module.bytes[80 + i], patterns) << "order " << i;
  EXPECT_LT(module.size, 128u * 1024);
}

// Samples: every loop starts at a zero crossing and joins its end smoothly; one-shots start
// and end at silence; nothing has a DC offset.
TEST_F(ModuleTest, SamplesAreClickFree) {
  // The header size counts from its own field at offset 60, so a size of 276 puts the first
  // pattern at 336.
  size_t at = 60 + u32(60);
  int patterns = u16(70), instruments = u16(72);
  // A pattern's header length includes its own four bytes, and the packed data size sits 7 bytes
  // in. A 9-byte header with 200 packed bytes moves on by 209.
  for (int p = 0; p < patterns; p++) at += u32(at) + u16(at + 7);
  for (int i = 0; i < instruments; i++) {
    size_t headerSize = u32(at);
    int samples = u16(at + 27);
    // The walk reads one sample header and one block of data per instrument; another count would
    // put every later offset wrong, so the test stops here.
    ASSERT_EQ(samples, 1) << "instrument " << i + 1;
    size_t sampleHeader = at + headerSize;
    // All three are in bytes, for 16-bit samples too, hence the divisions by width further down.
    uint32_t length = u32(sampleHeader), loopStart = u32(sampleHeader + 4), loopLength = u32(sampleHeader + 8);
    int type = module.bytes[sampleHeader + 14];
    bool sixteen = type & 0x10, looped = (type & 3) != 0;
    size_t data = sampleHeader + 40;
    int width = sixteen ? 2 : 1;
    std::vector<double> wave(length / width);
    // Samples are stored as differences from the previous value, so this running sum must wrap at
    // the sample's own width: in 8 bits, 100 plus a difference of 100 gives -56.
    int value = 0;
    for (size_t n = 0; n < wave.size(); n++) {
      if (sixteen) value = static_cast<int16_t>(value + static_cast<int16_t>(u16(data + 2 * n)));
      else value = static_cast<int8_t>(value + static_cast<int8_t>(module.bytes[data + n]));
      wave[n] = value / (sixteen ? 32768.0 : 128.0);
    }
    ASSERT_FALSE(wave.empty());
    double mean = 0, biggestStep = 0;
    for (size_t n = 0; n < wave.size(); n++) {
      mean += wave[n] / wave.size();
      if (n) biggestStep = std::max(biggestStep, std::fabs(wave[n] - wave[n - 1]));
    }
    EXPECT_LT(std::fabs(mean), 0.01) << "instrument " << i + 1 << " DC";
    if (looped) {
      // Both ends are inclusive sample indexes: in 16 bits, a start of 100 and a length of 200
      // bytes give 50 and 149.
      size_t first = loopStart / width, last = (loopStart + loopLength) / width - 1;
      EXPECT_LT(std::fabs(wave[first]), 0.05) << "instrument " << i + 1 << " loop start";
      // The jump from the loop's end back to its start may be no larger than the largest step the
      // waveform already makes between neighbours.
      EXPECT_LE(std::fabs(wave[first] - wave[last]), biggestStep) << "instrument " << i + 1 << " loop seam";
    } else {
      EXPECT_LT(std::fabs(wave.front()), 0.02) << "instrument " << i + 1;
      EXPECT_LT(std::fabs(wave.back()), 0.02) << "instrument " << i + 1;
    }
    at = data + length;
  }
  // Landing exactly on the size shows that every length on the way was consistent and that nothing
  // trails the last sample.
  EXPECT_EQ(at, module.size);
}

TEST_F(ModuleTest, LengthInLibopenmptAndLibxmp) {
  openmpt_module* m = openmpt_module_create_from_memory2(module.bytes, module.size, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(m, nullptr);
  double seconds = openmpt_module_get_duration_seconds(m);
  EXPECT_GE(seconds, kStopSeconds + 0.5);
  EXPECT_LE(seconds, 157.0);
  openmpt_module_destroy(m);

  xmp_context x = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(x, module.bytes, module.size), 0);
  ASSERT_EQ(xmp_start_player(x, kRate, 0), 0);
  xmp_frame_info info;
  xmp_get_frame_info(x, &info);
  EXPECT_GE(info.total_time, kStopSeconds * 1000 + 500);
  EXPECT_LE(info.total_time, 157000);
  EXPECT_NEAR(info.total_time / 1000.0, seconds, 0.1);
  xmp_end_player(x);
  xmp_release_module(x);
  xmp_free_context(x);
}

// One row of the song as libopenmpt reads it.
struct PlayedRow {
  int order, row;
  double seconds;  // start, from the speed and tempo commands of the rows before
  bool accent;     // a drum hit or a chord (pad) note starts on it
};

// Walks the order list straight through, adding up row lengths. Only the speed and tempo effect
// changes the timing; jumps and pattern breaks are not followed, so the times hold for a song
// played in plain order.
std::vector<PlayedRow> playedRows(openmpt_module* m) {
  std::vector<std::string> names;
  for (int i = 0; i < openmpt_module_get_num_instruments(m); i++) {
    const char* name = openmpt_module_get_instrument_name(m, i);
    names.push_back(name);
    openmpt_free_string(name);
  }
  auto accentInstrument = [&](int ins) {
    // Instrument numbers count from 1, and 0 means the cell names none.
    if (ins < 1 || ins > static_cast<int>(names.size())) return false;
    const std::string& n = names[ins - 1];
    return n == "kick" || n == "snare" || n == "crash" || n == "tom" || n == "pad";
  };
  std::vector<PlayedRow> out;
  double seconds = 0;
  // The starting values the header test expects at offsets 76 and 78.
  int speed = 3, bpm = 130;
  int channels = openmpt_module_get_num_channels(m);
  for (int o = 0; o < openmpt_module_get_num_orders(m); o++) {
    int p = openmpt_module_get_order_pattern(m, o);
    for (int r = 0; r < openmpt_module_get_pattern_num_rows(m, p); r++) {
      bool accent = false;
      for (int c = 0; c < channels; c++) {
        const char* fx = openmpt_module_format_pattern_row_channel_command(m, p, r, c, OPENMPT_MODULE_COMMAND_EFFECT);
        const char* param = openmpt_module_format_pattern_row_channel_command(m, p, r, c, OPENMPT_MODULE_COMMAND_PARAMETER);
        if (std::string(fx) == "F") {
          int value = std::stoi(param, nullptr, 16);
          // One effect carries both settings: 0x82 sets the tempo to 130, 0x03 sets the speed to
          // 3, and 0 changes nothing.
          if (value >= 0x20) bpm = value;
          else if (value > 0) speed = value;
        }
        openmpt_free_string(fx);
        openmpt_free_string(param);
        int note = openmpt_module_get_pattern_row_channel_command(m, p, r, c, OPENMPT_MODULE_COMMAND_NOTE);
        int ins = openmpt_module_get_pattern_row_channel_command(m, p, r, c, OPENMPT_MODULE_COMMAND_INSTRUMENT);
        // The range leaves out empty cells and special notes such as note-off. The note and its
        // instrument must stand in the same cell to count.
        if (note >= 1 && note <= 120 && accentInstrument(ins)) accent = true;
      }
      out.push_back({o, r, seconds, accent});
      // A tick lasts 2.5 / bpm seconds, so a row at speed 3 and 130 BPM takes about 57.7 ms.
      // Adding it after the push keeps the stored time at the row's start, while the row's own
      // tempo command already counts towards its length.
      seconds += speed * 2.5 / bpm;
    }
  }
  return out;
}

TEST_F(ModuleTest, EveryCutAndFlashHasAnAccent) {
  openmpt_module* m = openmpt_module_create_from_memory2(module.bytes, module.size, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(m, nullptr);
  std::vector<PlayedRow> rows = playedRows(m);
  // Checks the added-up times against the library before they are used to pick rows; the last row
  // starts about one row before the end.
  EXPECT_NEAR(rows.back().seconds, openmpt_module_get_duration_seconds(m), 0.2);
  for (uint32_t cue : kCues) {
    // rows near the cue by the commands; where they really start, by libopenmpt's own clock
    // (it mixes a whole number of samples per tick, so it runs a little ahead)
    double best = 1e9;
    for (const PlayedRow& row : rows)
      if (row.accent && std::fabs(row.seconds * 1000 - cue) <= 60) {
        // Each seek is absolute, so the order of the cues and rows does not matter. With no
        // candidate row, best stays at 1e9 and the cue fails.
        double there = openmpt_module_set_position_order_row(m, row.order, row.row) * 1000;
        best = std::min(best, std::fabs(there - cue));
      }
    EXPECT_LE(best, 25.0) << "no accent within 25 ms of " << cue << " ms";
  }
  openmpt_module_destroy(m);
}

// The soundtrack as the show plays it, mixed once for the tests below.
const std::vector<int16_t>& showRender() {
  static std::vector<int16_t> samples;
  if (samples.empty()) renderSoundtrack(152050, 158000, samples);
  return samples;
}

// Peak and RMS of [fromMs, toMs), in dB of full scale.
struct Level {
  double peak, rms;
};
Level level(const std::vector<int16_t>& s, double fromMs, double toMs) {
  // Samples are interleaved stereo; doubling the whole frame number keeps both bounds on a left
  // sample, so 1000 ms becomes index 88200. The range must be non-empty and inside the render.
  size_t a = 2 * static_cast<size_t>(fromMs * kRate / 1000), b = 2 * static_cast<size_t>(toMs * kRate / 1000);
  double peak = 0, sum = 0;
  for (size_t i = a; i < b; i++) {
    peak = std::max(peak, std::fabs(s[i] / 32768.0));
    sum += (s[i] / 32768.0) * (s[i] / 32768.0);
  }
  // The small terms keep the logarithm finite: pure silence gives a peak of -180 dB and an RMS of
  // -120 dB.
  return {20 * std::log10(peak + 1e-9), 10 * std::log10(sum / (b - a) + 1e-12)};
}

TEST_F(ModuleTest, OfflineRenderIsRepeatableAndClean) {
  const std::vector<int16_t>& first = showRender();
  ASSERT_EQ(first.size(), 2u * 158 * kRate);
  std::vector<int16_t> second;
  ASSERT_TRUE(renderSoundtrack(152050, 158000, second));
  EXPECT_TRUE(first == second) << "two renders differ";
  EXPECT_LE(level(first, 0, 158000).peak, -1.0);
  // Each channel is summed apart, since opposite offsets on left and right would cancel in a
  // single sum.
  double mean[2] = {0, 0};
  for (size_t i = 0; i < first.size(); i++) mean[i % 2] += first[i] / 32768.0;
  for (double m : mean) EXPECT_LT(std::fabs(m / (first.size() / 2)), 0.002) << "DC offset";
}

TEST_F(ModuleTest, RenderFollowsThePicture) {
  const std::vector<int16_t>& s = showRender();
  ASSERT_FALSE(s.empty());
  double opening = level(s, 1000, 13000).rms, drop = level(s, 14500, 21000).rms;
  EXPECT_LT(opening, drop - 6) << "the opening is not quieter than the drop";
  // The quiet window lies between the cues at 29450 and 30290, so neither accent's attack falls
  // inside it.
  EXPECT_LT(level(s, 29700, 30200).rms, level(s, 28000, 29400).rms - 10) << "the break does not hold its breath";
  EXPECT_LT(level(s, 112400, 112950).rms, level(s, 110000, 111900).rms - 6) << "no hush in the dark";
  EXPECT_GT(level(s, 150200, 150600).peak, -20.0) << "no last chord";
  // These are the last 100 ms before the stop; at under -50 dB, about 0.003 of full scale, cutting
  // the music there leaves no audible step.
  EXPECT_LT(level(s, 151950, 152050).peak, -50.0) << "the last chord has not died away";
}

}  // namespace
