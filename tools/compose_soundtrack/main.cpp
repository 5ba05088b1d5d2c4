// compose_soundtrack: writes the show's soundtrack, an XM module, from the score.
//
//   usage: compose_soundtrack OUT.xm
//
// The score is score.h; the grid of rows and the pins to the picture's times are laid out in
// grid.cpp, the notes written in parts.cpp, the samples synthesised in instruments.cpp and the
// file packed in xm_writer.cpp. After writing the module the tool mixes it once with
// libopenmpt, as the show's player does (with its master gain, kPlayerGainMillibel) and,
// should the mix peak above -1.5 dBFS, scales every sample down until it does not: so the
// module itself keeps the player's gain as headroom. The output is the same on every run; the
// tool prints the module's size, rows, length, the level of its samples and the peak.
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "grid.h"
#include "instruments.h"
#include "parts.h"
#include "song.h"
#include "sound/module_player.h"
#include "xm_writer.h"

namespace {

constexpr double kPeakCeilingDb = -1.6;  // dBFS the mix may reach

// The module mixed as the show mixes it: its peak (1.0 = full scale) and its length in s.
struct Mixdown {
  double peak;
  double seconds;
};

Mixdown mixDown(const std::vector<uint8_t>& module) {
  openmpt_module* m = openmpt_module_create_from_memory2(module.data(), module.size(),
                                                         openmpt_log_func_silent, nullptr,
                                                         openmpt_error_func_ignore, nullptr,
                                                         nullptr, nullptr, nullptr);
  if (!m) {
    std::fprintf(stderr, "compose_soundtrack: libopenmpt does not load the module\n");
    std::exit(1);
  }
  openmpt_module_set_render_param(m, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL,
                                  kPlayerGainMillibel);
  Mixdown mix{0, openmpt_module_get_duration_seconds(m)};
  std::vector<float> buffer(2 * 4096);
  size_t got;
  while ((got = openmpt_module_read_interleaved_float_stereo(m, kMixRate, 4096, buffer.data())) >
         0)
    for (size_t i = 0; i < 2 * got; i++)
      mix.peak = std::max(mix.peak, static_cast<double>(std::fabs(buffer[i])));
  openmpt_module_destroy(m);
  return mix;
}

// The instruments with every sample's wave scaled by gain: the module's level, set in the
// samples themselves because every player plays those alike (not all apply the global volume).
std::vector<Instrument> scaled(std::vector<Instrument> instruments, double gain) {
  for (Instrument& instrument : instruments)
    for (Sample& sample : instrument.samples)
      for (float& v : sample.wave) v = static_cast<float>(v * gain);
  return instruments;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: compose_soundtrack OUT.xm\n");
    return 2;
  }
  const Grid grid = layOutGrid();
  const Timing timing = pinTiming(grid);
  Rows rows = composeRows(grid, timing);
  writeTiming(timing, rows);
  const std::vector<Instrument> instruments = makeInstruments();
  const std::vector<int> lengths = patternLengths(grid);
  double peak = mixDown(writeModule(rows, lengths, instruments)).peak;
  double gain = std::min(1.0, std::pow(10.0, kPeakCeilingDb / 20) / peak);
  std::vector<uint8_t> module = writeModule(rows, lengths, scaled(instruments, gain));
  Mixdown mix = mixDown(module);
  FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(module.data(), 1, module.size(), f) != module.size() ||
      std::fclose(f) != 0) {
    std::fprintf(stderr, "compose_soundtrack: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %zu bytes, %zu rows, %.2f s, samples at %+.2f dB, peak %.2f dBFS\n", argv[1],
              module.size(), rows.size(), mix.seconds, 20 * std::log10(gain),
              20 * std::log10(mix.peak));
  return 0;
}
