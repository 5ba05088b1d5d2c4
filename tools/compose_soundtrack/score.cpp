// Reading the score: chords, notes and step strings.
#include "score.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "song.h"

int chordIndex(const std::string& name) {
  for (size_t i = 0; i < std::size(kChords); i++)
    if (name == kChords[i].name) return static_cast<int>(i);
  std::fprintf(stderr, "compose_soundtrack: unknown chord %s\n", name.c_str());
  std::exit(1);
}

std::array<int, 3> voicing(const Chord& chord, int low) {
  std::array<int, 3> notes;
  // The tones (0..11) lie below the low notes passed in, so the remainder can be negative; adding
  // 12 and reducing again brings it into 0..11. G from 60: 7, 11, 2 become 67, 71, 62, sorted to
  // 62, 67, 71.
  for (int i = 0; i < 3; i++) notes[i] = low + ((chord.tones[i] - low) % 12 + 12) % 12;
  std::sort(notes.begin(), notes.end());
  return notes;
}

int bassRoot(const Chord& chord) { return 43 + ((chord.root - 7) % 12 + 12) % 12; }

std::vector<std::string> words(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string word;
  // Empty pieces are dropped, so the bar " F G" yields two chords despite its leading space.
  while (std::getline(in, word, separator))
    if (!word.empty() && word.find_first_not_of(' ') != std::string::npos) out.push_back(word);
  return out;
}

int parseNote(const std::string& token) {
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // pitch classes of A B C D E F G
  int pc = kSteps[token[0] - 'A'];
  size_t i = 1;
  if (token[i] == '#') pc++, i++;
  if (token[i] == 'b') pc--, i++;
  // The octave is a single digit: "C#5" gives 12 * 6 + 1 = 73.
  return 12 * (token[i] - '0' + 1) + pc;
}

char stepChar(const char* pattern, int localRow) {
  size_t n = std::strlen(pattern);
  if (n == 0 || localRow % kRowsPerStep) return '.';
  // The pattern wraps at its own length: with 16 steps, local row 34 is step 17, which reads index
  // 1.
  return pattern[(localRow / kRowsPerStep) % n];
}

const std::vector<Hit>& scoreHits() {
  static const std::vector<Hit> hits = [] {
    const std::vector<uint32_t>& cues = pictureCues();
    // Hits and cues pair by index, so the counts must match before kHits[i] is read.
    if (cues.size() != std::size(kHits)) {
      std::fprintf(stderr, "compose_soundtrack: %zu hits for %zu cuts and flashes\n",
                   std::size(kHits), cues.size());
      std::exit(1);
    }
    std::vector<Hit> out;
    for (size_t i = 0; i < cues.size(); i++)
      out.push_back({cues[i], kHits[i].kind, kHits[i].chord});
    return out;
  }();
  return hits;
}
