// The score of the soundtrack and how it is read (docs/soundtrack.md).
//
// Time: 8 rows to the beat, 32 rows to the bar, 3 ticks a row; a step of the pattern strings
// below is a sixteenth note (2 rows). The song starts at 130 BPM; each section has a tempo of
// its own, chosen so that it is a whole number of bars long. Every section and hit is pinned
// to a time in ms of the picture, its row to start just after it: a section keeps one tempo,
// moved as a whole by a few BPM, and meets the next one's start in its last beat; a hit inside
// it is a stab over its steady pulse, the rows between two eighths around it re-timed (grid.h).
//
// Key: A minor. Chords by name (kChords below): Am Dm Em F G C E D Bb. A section's chords are
// written bar by bar like its melody, bars separated by '|': "Am | F G" is a bar of A minor,
// then a bar of F for two beats and G for two.
//
// Step strings (16 steps a bar, repeated bar after bar):
//   drums    x = hit, o = soft hit, . = nothing
//   bass     R = root, O = root an octave up, F = fifth, D = root doubled an octave up,
//            ^ = release, . = nothing;
//            "*" alone: the root on every chord change
//   arp      0 1 2 = chord tones upwards, 3 = the root an octave up, . = nothing
// Melodies: 16 tokens a bar, bars separated by '|': a note (A4, C#5), '.' holds, '^' releases.
//
// Reading it:
//   chordIndex(name)        the row of kChords named name; an unknown name ends the tool.
//   voicing(chord, low)     the chord's three tones placed in [low, low + 12), lowest first
//                           (MIDI notes).
//   bassRoot(chord)         the chord's root as a bass note, G2..F#3 (MIDI 43..54), an octave
//                           over the kick, which holds the lowest octave.
//   words(text, separator)  the non-blank pieces of text between separators.
//   parseNote(token)        "C#5" as a MIDI note (C4 = 60).
//   stepChar(pattern, row)  the step of a step string that starts on a section's row, '.' on
//                           rows between steps or for an empty string.
//   scoreHits()             kHits at the times of the picture's cues; a count of hits other
//                           than the cues' ends the tool.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "director/timeline.h"

// One section: everything from startMs to the next section's start, a whole number of beats
// (of bars, four beats, wherever there is a groove). The composer picks the section's tempo so
// that its beats fill the time to the next section; a section with fromBpm speeds up bar by
// bar from fromBpm to whatever tempo makes it fit.
struct SectionScore {
  uint32_t startMs;    // demo time the section's first row starts at
  const char* name;    // for the composer's report
  int beats;           // the section's length; a multiple of 4 for sections with a groove
  int fromBpm;         // tempo of the first bar of an accelerating section; 0 = steady tempo
  const char* chords;  // bars separated by '|', cycled; a bar's chords share its beats evenly
                       // (1, 2 or 4 chords); "-" = no chord change (hold)
  const char* kick;    // step strings, "" = silent
  const char* snare;
  const char* hats;
  const char* bass;
  const char* arp;
  const char* lead;                               // melody bars, cycled; "" = no lead
  int drumVol, bassVol, padVol, arpVol, leadVol;  // 0..64 (the dynamic arc); 0 = silent
  int risePercent;     // the volumes of the first bar, in % of the above, rising bar by bar to
                       // them in the last bar (a crescendo); 100 = steady
  const char* ending;  // what the last bar does: "" (nothing), "fill" (tom fill),
                       // "roll" (snare roll rising), "swell" (noise swell rising),
                       // "roll+swell" (both)
};

// Melodies, bar by bar (A minor; the chords under them, the first time they are played, in
// brackets).
#define THEME_A                                        \
  "C5 . . . . . A4 . C5 . . . F5 . . . |"  /* F */     \
  "D5 . . . . . B4 . D5 . . . G5 . . . |"  /* Dm G */  \
  "E5 . . . . . . . D5 . C5 . B4 . . . |"  /* Am G */  \
  "A4 . . . . . . . . . . . ^ . . . |"     /* Am F */  \
  "C5 . . . . . A4 . C5 . . . F5 . E5 . |" /* C F */   \
  "D5 . . . . . B4 . D5 . . . G5 . A5 . |" /* G */     \
  "E5 . . . . . . . C5 . . . B4 . C5 . |"  /* Em Am */ \
  "A4 . . . . . . . ^ . . . . . . . |"     /* Am E */
#define THEME_B                                         \
  "A5 . C6 . E6 . . . D6 . C6 . B5 . C6 . |" /* Am G */ \
  "A5 . . . . . . . C6 . A5 . F5 . A5 . |"   /* F */    \
  "G5 . C6 . E6 . . . D6 . C6 . D6 . E6 . |" /* C G */  \
  "D6 . . . . . B5 . G5 . . . ^ . . . |"     /* G C */  \
  "E6 . . . A6 . . . G6 . E6 . D6 . C6 . |"  /* Am C */ \
  "C6 . . . . . . . A5 . C6 . F6 . E6 . |"   /* C Dm */ \
  "E6 . . . G6 . . . C6 . B5 . G5 . E6 . |"  /* C Am */ \
  "D6 . . . . . . . B5 . . . ^ . . . |"      /* G E */
#define DROP_LINE                                                                   \
  ". . . . . . . . . . . . . . . . |"        /* Am: four bars of arpeggios alone */ \
  ". . . . . . . . . . . . . . . . |"        /* F Em */                             \
  ". . . . . . . . . . . . . . . . |"        /* C */                                \
  ". . . . . . . . . . . . . . . . |"        /* G */                                \
  "A5 . C6 . E6 . . . D6 . C6 . B5 . C6 . |" /* Am G: then the hook of the theme */ \
  "A5 . . . . . . . C6 . A5 . F5 . A5 . |"   /* Dm F */                             \
  "G5 . C6 . E6 . . . D6 . C6 . D6 . E6 . |" /* C G */                              \
  "D6 . . . . . B5 . G5 . . . ^ . . . |"     /* G Em */                             \
  "E6 . . . . . . . ^ . . . . . . . |"       /* Am: the cuts into the break */
// The first theme an octave up, answered by rising runs: the knot's climb.
#define KNOT_LINE                                      \
  "C6 . . . . . A5 . C6 . . . F6 . . . |"  /* F C */   \
  "D6 . . . . . B5 . D6 . . . G6 . . . |"  /* G Bb */  \
  "E6 . . . . . . . D6 . C6 . B5 . . . |"  /* E G */   \
  "A5 . . . . . . . C6 . D6 . E6 . G6 . |" /* Dm C */  \
  "C6 . . . . . A5 . C6 . . . F6 . E6 . |" /* F Am */  \
  "D6 . . . . . B5 . D6 . . . G6 . A6 . |" /* G Dm */  \
  "E6 . . . . . . . C6 . . . B5 . C6 . |"  /* C F */   \
  "A5 . . . C6 . . . E6 . . . A6 . . . |"  /* Dm Em */ \
  "G#6 . . . . . . . B6 . . . ^ . . . |"   /* E: over the roll into the dark */
#define TUNNEL_LINE                                \
  "A5 . . . . . . . E5 . . . A5 . . . |"  /* Am */ \
  "G5 . . . . . . . D5 . . . G5 . . . |"  /* G */  \
  "F5 . . . . . . . C5 . . . F5 . A5 . |" /* F */  \
  "G#5 . . . . . . . B5 . . . E5 . . . |" /* E */

// The ball column's climb: the first theme under the hook, then the hook answered.
#define FINALE_LINE                                           \
  "C5 . . . . . A4 . C5 . . . F5 . E5 . |"   /* F */          \
  "D5 . . . . . B4 . D5 . . . G5 . A5 . |"   /* G */          \
  "E5 . . . . . . . C5 . . . B4 . C5 . |"    /* Am */         \
  "A4 . . . . . . . ^ . . . E5 . G5 . |"     /* Am Am Am C */ \
  "A5 . C6 . E6 . . . D6 . C6 . B5 . C6 . |" /* Am D */       \
  "A5 . . . . . . . C6 . A5 . F5 . A5 . |"   /* Dm Am */      \
  "G5 . C6 . E6 . . . D6 . C6 . D6 . E6 . |" /* C G */        \
  "D6 . . . . . B5 . G5 . . . ^ . . . |"     /* G */
// The climax: the hook's leap climbing a step a bar over a bass that climbs too (D, E, F, G on
// the bars, each falling a third within it), into the stabs.
#define CLIMAX_LINE                                          \
  "A5 . . . D6 . . . F6 . E6 . D6 . A5 . |" /* Dm Dm Bb F */ \
  "B5 . . . E6 . . . G6 . F6 . E6 . B5 . |" /* Em C */       \
  "C6 . . . F6 . . . A6 . G6 . F6 . C6 . |" /* F Dm */       \
  "D6 . . . G6 . . . B6 . . . . . ^ . |"    /* G G G E */

// Sections in order of time; the last row is the end of the song.
inline constexpr SectionScore kSections[] = {
    // opening under the pinwheel: pads, a low bass, a soft arpeggio, speeding up into the drop
    {0, "opening", 32, 130, "Am | Am G | F | Dm E | Am Em | C G | F G | E", "", "", "", "*",
     "0.1.2.3.2.1.0.1.", "", 0, 16, 16, 12, 0, 100, "roll"},
    // the drop: full beat, bass on the roots, sixteenth arpeggios
    {14000, "drop", 36, 0, "Am | F Em | C | G | Am G | Dm F | C G | G Em | Am",
     "x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.o.", "R.R.O.R.R.R.O.R.",
     "0120312031203120", DROP_LINE, 50, 48, 44, 14, 52, 100, "fill"},
    // the break: everything stops, one chord held, a swell breathing in
    {29450, "break", 2, 0, "Em", "", "", "", "", "", "", 0, 0, 11, 0, 0, 100, "swell"},
    // the sphere room: half-time groove (kicks on 1 and the "and" of 2 and 3), the first theme
    {30290, "theme", 32, 0, "F | Dm G | Am G | Am F | C F | G | Em Am | Am E", "x......x..x.....",
     "....x.......x..o", "x.x.x.x.x.x.x.x.", "R..R..R.R..R..R.", "0.1.2.1.0.1.2.1.", THEME_A, 64,
     36, 34, 11, 60, 100, "fill"},
    // the rippling sheet: four on the floor, offbeat bass, the arpeggio in front
    {45000, "ripple", 32, 0, "F | C Em | G Am | Dm E | F G | Em C | Bb F | Bb E",
     "x...x...x...x...", "....x.......x...", "xxoxxxoxxxoxxxox", "..R...R...R...F.",
     "0120312031203120", "", 58, 60, 51, 30, 0, 100, "fill"},
    // the cube room: everything, the main theme
    {59800, "main", 48, 0,
     "Am G | F | C G | G C | Am C | C Dm | C Am | G E | Am Dm | Dm F | Em G | G Em",
     "x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.o.", "R.O.R.O.R.O.R.O.",
     "0.1.2.3.2.1.0.1.", THEME_B, 46, 50, 35, 10, 47, 100, "fill"},
    // the chequer sheet: a dip, half-time and sparse, the pads in front
    {82080, "dip", 24, 0, "F | Dm | Bb | Em | Am D | E", "x.........x.....", "........x.......",
     "x.x.x.x.x.x.x.x.", "R.......R.......", "0.1.2.3.2.1.0.1.", "", 48, 40, 36, 22, 0, 100,
     "fill"},
    // the quick cuts: the beat comes back, building
    {93100, "cuts", 8, 0, "Am Am G F | Dm E", "x...x...x...x...", "..x...x...x...x.",
     "x.x.x.x.x.x.x.x.", "R.R.R.R.R.R.R.R.", "0120312031203120", "", 52, 60, 38, 24, 0, 100,
     "roll"},
    // the glowing knot: the first theme an octave up, the peak before the dark, a build into the fade
    {96700, "knot", 36, 0, "F C | G Bb | E G | Dm C | F Am | G Dm | C F | Dm Em | E",
     "x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.o.", "R.R.O.R.R.R.O.R.",
     "0120312031203120", KNOT_LINE, 50, 56, 44, 13, 58, 80, "roll+swell"},
    // the fade to black: held breath, a swell
    {112020, "dark", 2, 0, "E", "", "", "", "", "", "", 0, 0, 29, 0, 0, 100, "swell"},
    // the tunnel: driving, the Andalusian turn, a sparse line over it, rising all the way
    {113000, "tunnel", 36, 0, "Am | G | F | E | F F Am Dm | Em Em G C | Bb F | E | Am Am E F",
     "x...x...x...x...", "....x.......x...", "xxoxxxoxxxoxxxox", "..R...R...F...R.",
     "0120312031203120", TUNNEL_LINE, 56, 58, 47, 13, 58, 80, "fill"},
    // the ball column: both themes, still rising
    {128100, "finale", 32, 0, "F | G | Am | Am Am Am C | Am D | Dm Am | C G | G",
     "x...x...x...x...", "....x.......x...", "xxoxxxoxxxoxxxox", "R.R.O.R.R.R.O.R.",
     "0120312031203120", FINALE_LINE, 64, 64, 56, 17, 64, 84, ""},
    // its climax: the bass in octaves climbing under the hook, sixteenth hats, a roll into the stabs
    {141530, "climax", 16, 0, "Dm Dm Bb F | Em C | F Dm | G G G E", "x...x...x...x...",
     "....x.......x..o", "xxoxxxoxxxoxxxox", "..D...D...D.D.D.", "0123012301230123", CLIMAX_LINE,
     64, 64, 57, 14, 64, 100, "roll"},
    // the five cuts: a full chord on each, a new chord each time (all of it in kHits)
    {148200, "stabs", 5, 0, "-", "", "", "", "", "", "", 0, 0, 0, 0, 0, 100, ""},
    // the last chord, a full chord in kHits, left to die away
    {kLastCutMs, "last chord", 8, 0, "Am", "", "", "", "", "", "", 0, 0, 0, 0, 0, 100, ""},
    // end of the song: silence after the last chord
    {154000, "end", 0, 0, "", "", "", "", "", "", "", 0, 0, 0, 0, 0, 100, ""},
};

// Accents, one for each of the picture's cuts and flashes in time order (pictureCues() of the
// timeline, which gives their times): a hit on the row that starts there.
// kind: 'C' crash, kick and snare, 'X' a soft crash alone, 'S' snare, kick and a splash (the
// crash, softer), 'T' high tom, snare and a splash, 'K' kick alone, 'F' a full chord: a soft
// crash, kick, the bass in octaves, pads, lead and arpeggio.
// chord: a chord change on that row ("" keeps the current chord).
struct HitScore {
  char kind;
  const char* chord;
};

inline constexpr HitScore kHits[] = {
    {'C', ""},                                         // the drop
    {'C', ""},  {'S', ""},   {'S', ""},   {'S', ""},   // cube cuts
    {'S', ""},  {'S', ""},   {'S', ""},                // cuts into the break
    {'K', ""},                                         // the break
    {'C', ""},                                         // sphere room
    {'T', ""},  {'T', ""},   {'T', ""},   {'C', ""},   // white flashes
    {'C', ""},  {'C', ""},   {'C', ""},                // scene changes
    {'C', ""},  {'S', ""},   {'S', ""},   {'S', ""},   // quick cuts
    {'C', ""},                                         // the knot
    {'C', ""},                                         // out of the dark
    {'C', ""},                                         // the ball column
    {'F', "F"}, {'F', "G"},  {'F', "Em"}, {'F', "F"},  // the five cuts
    {'F', "E"}, {'F', "Am"},                           // the last chord (kLastCutMs)
};

// A hit of the score at its time: the rows of kHits with the cues' times.
struct Hit {
  uint32_t ms;
  char kind;
  const char* chord;
};

// The last chord: struck at kLastChordMs, it dies away by itself, falling the same number of
// dB every second, and still rings when the show stops the music (kMusicStopAfterMs).
inline constexpr uint32_t kLastChordMs = kLastCutMs;

struct Chord {
  const char* name;
  int root;      // pitch class, C = 0
  int tones[3];  // pitch classes, root first
};

// The chords of A minor (E major from its harmonic form, for the turn back to Am; two borrowed).
inline constexpr Chord kChords[] = {
    {"Am", 9, {9, 0, 4}},    // i
    {"Dm", 2, {2, 5, 9}},    // iv
    {"Em", 4, {4, 7, 11}},   // v
    {"F", 5, {5, 9, 0}},     // VI
    {"G", 7, {7, 11, 2}},    // VII
    {"C", 0, {0, 4, 7}},     // III
    {"E", 4, {4, 8, 11}},    // V
    {"D", 2, {2, 6, 9}},     // IV, borrowed from the Dorian mode: a brighter lift
    {"Bb", 10, {10, 2, 5}},  // bII, the Neapolitan: a darker turn towards E
};

int chordIndex(const std::string& name);
std::array<int, 3> voicing(const Chord& chord, int low);
int bassRoot(const Chord& chord);
std::vector<std::string> words(const std::string& text, char separator = ' ');
int parseNote(const std::string& token);
char stepChar(const char* pattern, int localRow);
const std::vector<Hit>& scoreHits();
