// The XM file: header, patterns (packed), instruments and their samples.
#include "xm_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The cast keeps the low eight bits, so a negative value goes out as two's complement.
void put8(std::vector<uint8_t>& out, int v) { out.push_back(static_cast<uint8_t>(v)); }
// Low byte first, the byte order of XM; put32 relies on it for its two halves.
void put16(std::vector<uint8_t>& out, int v) { put8(out, v & 0xFF), put8(out, (v >> 8) & 0xFF); }
void put32(std::vector<uint8_t>& out, uint32_t v) { put16(out, v & 0xFFFF), put16(out, v >> 16); }
// Fixed-width field: short text is padded with zeros, long text is cut, and a text that fills the
// width gets no terminator.
void putText(std::vector<uint8_t>& out, const char* text, size_t width) {
  for (size_t i = 0; i < width; i++) put8(out, i < std::strlen(text) ? text[i] : 0);
}

std::vector<uint8_t> packPattern(const Rows& rows, int first, int count) {
  std::vector<uint8_t> data;
  for (int r = first; r < first + count; r++)
    for (const Cell& c : rows[r]) {
      // The high bit marks a packed cell and the low five say which bytes follow, in this order.
      // An empty cell is just 0x80; a note, instrument and volume make 0x87 plus three bytes.
      int flags = 0x80 | (c.note ? 1 : 0) | (c.ins ? 2 : 0) | (c.vol ? 4 : 0) | (c.fx ? 8 : 0) |
                  (c.param ? 16 : 0);
      put8(data, flags);
      if (c.note) put8(data, c.note);
      if (c.ins) put8(data, c.ins);
      if (c.vol) put8(data, c.vol);
      if (c.fx) put8(data, c.fx);
      if (c.param) put8(data, c.param);
    }
  return data;
}

}  // namespace

// The counts in patternRows must add up to no more than rows holds, since packPattern indexes rows
// directly.
std::vector<uint8_t> writeModule(const Rows& rows, const std::vector<int>& patternRows,
                                 const std::vector<Instrument>& instruments) {
  // patterns: consecutive row blocks; identical blocks are stored once
  std::vector<std::vector<uint8_t>> patterns;
  std::vector<int> patternLength, order;
  int first = 0;
  for (int count : patternRows) {
    std::vector<uint8_t> packed = packPattern(rows, first, count);
    int found = -1;
    for (size_t p = 0; p < patterns.size(); p++)
      if (patterns[p] == packed && patternLength[p] == count) found = static_cast<int>(p);
    if (found < 0) {
      found = static_cast<int>(patterns.size());
      patterns.push_back(packed);
      patternLength.push_back(count);
    }
    order.push_back(found);
    // Advances for a reused pattern too, because its rows still take up their place in the song.
    first += count;
  }
  std::vector<uint8_t> out;
  putText(out, "Extended Module: ", 17);
  putText(out, "moth in quartz", 20);
  put8(out, 0x1A);
  putText(out, "quartzmoth composer", 20);
  put16(out, 0x0104);
  // Counts itself: 4 bytes here, eight 16-bit fields and the 256-byte order table make 276.
  put32(out, 276);                             // header size from this field on
  put16(out, static_cast<int>(order.size()));  // song length in orders
  put16(out, 0);                               // restart position
  put16(out, kChannels);
  put16(out, static_cast<int>(patterns.size()));
  put16(out, static_cast<int>(instruments.size()));
  put16(out, 1);  // linear frequency table
  put16(out, kDefaultSpeed);
  put16(out, kStartBpm);
  // The table keeps its full 256 bytes however short the song is; the header size depends on that.
  // It has room for 256 orders at most.
  for (int i = 0; i < 256; i++) put8(out, i < static_cast<int>(order.size()) ? order[i] : 0);
  for (size_t p = 0; p < patterns.size(); p++) {
    // 4 + 1 + 2 + 2 bytes, without the packed data that follows.
    put32(out, 9);  // pattern header size
    put8(out, 0);   // packing type
    put16(out, patternLength[p]);
    put16(out, static_cast<int>(patterns[p].size()));
    out.insert(out.end(), patterns[p].begin(), patterns[p].end());
  }
  for (const Instrument& in : instruments) {
    // Covers everything from this field through the 22 reserved bytes; adding or dropping a field
    // below would shift where a reader looks for the sample headers.
    put32(out, 263);  // instrument header size
    putText(out, in.name, 22);
    put8(out, 0);
    put16(out, static_cast<int>(in.samples.size()));
    put32(out, 40);                                  // sample header size
    // s only moves forward, so samples must be sorted by highestNote and the last must reach 96.
    // With limits 49 and 96, notes 1 to 49 get sample 0 and the rest sample 1.
    for (int note = 1, s = 0; note <= 96; note++) {  // the sample that plays each note
      while (in.samples[s].highestNote < note) s++;
      put8(out, s);
    }
    for (int i = 0; i < 12; i++) {
      bool used = i < static_cast<int>(in.envelope.size());
      put16(out, used ? in.envelope[i].first : 0);
      put16(out, used ? in.envelope[i].second : 0);
    }
    for (int i = 0; i < 12; i++) put32(out, 0);  // panning envelope: none
    put8(out, static_cast<int>(in.envelope.size()));
    put8(out, 0);
    // A negative sustain means no sustain point; 0 is stored and the flag below stays clear.
    put8(out, std::max(in.sustain, 0));
    put8(out, 0), put8(out, 0);                // volume loop: none
    put8(out, 0), put8(out, 0), put8(out, 0);  // panning sustain and loop
    // Bit 0 turns the volume envelope on, bit 1 its sustain point: 3 with both, 1 without sustain,
    // 0 with no points.
    put8(out, in.envelope.empty() ? 0 : 1 | (in.sustain >= 0 ? 2 : 0));
    put8(out, 0);
    put8(out, 0);  // vibrato: sine
    put8(out, in.vibratoSweep), put8(out, in.vibratoDepth), put8(out, in.vibratoRate);
    put16(out, in.fadeout);
    for (int i = 0; i < 22; i++) put8(out, 0);  // reserved
    for (const Sample& s : in.samples) {        // the sample headers, then their data
      int bytesPerSample = s.sixteenBit ? 2 : 1;
      // XM counts sample lengths in bytes, so 1000 sixteen-bit samples give 2000.
      uint32_t length = static_cast<uint32_t>(s.wave.size() * bytesPerSample);
      put32(out, length);
      put32(out, 0);                      // loop start
      put32(out, s.looped ? length : 0);  // loop length
      put8(out, s.volume);
      put8(out, s.fineTune & 0xFF);
      put8(out, (s.looped ? 1 : 0) | (s.sixteenBit ? 0x10 : 0));
      put8(out, 128);  // panning: centre
      put8(out, s.relativeNote & 0xFF);
      put8(out, 0);
      putText(out, in.name, 22);
    }
    // A second pass, because all of an instrument's headers come before any of its data, both in
    // the same order.
    for (const Sample& s : in.samples) {
      // Starts again at 0 for each sample, as the reader's running sum does.
      int previous = 0;  // delta coded
      for (float v : s.wave) {
        int q = s.sixteenBit ? static_cast<int>(std::lround(v * 32767))
                             : static_cast<int>(std::lround(v * 127));
        // The difference may wrap: a step from -32767 to 32767 is stored as 65534, and adding that
        // modulo 65536 gives 32767 again.
        if (s.sixteenBit) put16(out, (q - previous) & 0xFFFF);
        else put8(out, (q - previous) & 0xFF);
        previous = q;
      }
    }
  }
  return out;
}
