// The score of the soundtrack, read by tools/compose_soundtrack.cpp (docs/soundtrack.md).
//
// Time: 130 BPM, 8 rows to the beat, 32 rows to the bar; a step of the pattern strings below
// is a sixteenth note (2 rows). Every section and hit is pinned to a time in ms of the
// picture; the composer nudges row lengths by a tick so that those rows start there.
//
// Key: A minor. Chords by name (see kChords in the composer): Am Dm Em F G C E.
//
// Step strings (16 steps a bar, repeated bar after bar):
//   drums    x = hit, o = soft hit, . = nothing
//   bass     R = root, O = root an octave up, F = fifth, ^ = release, . = nothing;
//            "*" alone: the root on every chord change
//   arp      0 1 2 = chord tones upwards, 3 = the root an octave up, . = nothing
// Melodies: 16 tokens a bar, bars separated by '|': a note (A4, C#5), '.' holds, '^' releases.
#pragma once
#include <cstdint>

// One section: everything from startMs to the next section's start.
struct SectionScore {
  uint32_t startMs;    // demo time the section's first row starts at
  const char* name;    // for the composer's report
  const char* chords;  // one chord a bar, cycled; "-" = no chord change (hold)
  const char* kick;    // step strings, "" = silent
  const char* snare;
  const char* hats;
  const char* bass;
  const char* arp;
  const char* lead;    // melody bars, cycled; "" = no lead
  int drumVol, bassVol, padVol, arpVol, leadVol;  // 0..64 (the dynamic arc); 0 = silent
  const char* ending;  // what the last bar does: "" (nothing), "fill" (tom fill),
                       // "roll" (snare roll rising), "swell" (noise swell rising),
                       // "roll+swell" (both)
};

// Melodies, bar by bar (A minor; the chords under them in brackets).
#define THEME_A                                                                  \
  "C5 . . . . . A4 . C5 . . . F5 . . . |"   /* F  */                            \
  "D5 . . . . . B4 . D5 . . . G5 . . . |"   /* G  */                            \
  "E5 . . . . . . . D5 . C5 . B4 . . . |"   /* Am */                            \
  "A4 . . . . . . . . . . . ^ . . . |"      /* Am */                            \
  "C5 . . . . . A4 . C5 . . . F5 . E5 . |"  /* F  */                            \
  "D5 . . . . . B4 . D5 . . . G5 . A5 . |"  /* G  */                            \
  "E5 . . . . . . . C5 . . . B4 . C5 . |"   /* Am */                            \
  "A4 . . . . . . . ^ . . . . . . . |"      /* Am */
#define THEME_B                                                                  \
  "A5 . C6 . E6 . . . D6 . C6 . B5 . C6 . |"  /* Am */                          \
  "A5 . . . . . . . C6 . A5 . F5 . A5 . |"    /* F  */                          \
  "G5 . C6 . E6 . . . D6 . C6 . D6 . E6 . |"  /* C  */                          \
  "D6 . . . . . B5 . G5 . . . ^ . . . |"      /* G  */                          \
  "E6 . . . A6 . . . G6 . E6 . D6 . C6 . |"   /* Am */                          \
  "C6 . . . . . . . A5 . C6 . F6 . E6 . |"    /* F  */                          \
  "E6 . . . G6 . . . C6 . B5 . G5 . E6 . |"   /* C  */                          \
  "D6 . . . . . . . B5 . . . ^ . . . |"       /* G  */
#define DROP_LINE                                                                \
  ". . . . . . . . . . . . . . . . |"       /* Am: four bars of arpeggios alone */ \
  ". . . . . . . . . . . . . . . . |"       /* F  */                            \
  ". . . . . . . . . . . . . . . . |"       /* C  */                            \
  ". . . . . . . . . . . . . . . . |"       /* G  */                            \
  "A5 . C6 . E6 . . . D6 . C6 . B5 . C6 . |"  /* Am: then the hook of the theme */ \
  "A5 . . . . . . . C6 . A5 . F5 . A5 . |"    /* F  */                          \
  "G5 . C6 . E6 . . . D6 . C6 . D6 . E6 . |"  /* C  */                          \
  "D6 . . . . . B5 . G5 . . . ^ . . . |"      /* G  */
#define TUNNEL_LINE                                                              \
  "A5 . . . . . . . E5 . . . A5 . . . |"    /* Am */                            \
  "G5 . . . . . . . D5 . . . G5 . . . |"    /* G  */                            \
  "F5 . . . . . . . C5 . . . F5 . A5 . |"   /* F  */                            \
  "G#5 . . . . . . . B5 . . . E5 . . . |"   /* E  */

// Sections in order of time; the last row is the end of the song.
static const SectionScore kSections[] = {
  // opening under the pinwheel: pads, a low bass, a soft arpeggio, a roll into the drop
  {0, "opening", "Am Am F F C C G G", "", "", "", "R...............", "0.1.2.3.2.1.0.1.", "",
   0, 12, 18, 14, 0, "roll"},
  // the drop: full beat, bass on the roots, sixteenth arpeggios
  {14000, "drop", "Am F C G", "x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.o.",
   "R.R.O.R.R.R.O.R.", "0120312031203120", DROP_LINE, 54, 38, 34, 34, 47, "fill"},
  // the break: everything stops, one chord held, a swell breathing in
  {29450, "break", "Em", "", "", "", "", "", "", 0, 0, 13, 0, 0, "swell"},
  // the sphere room: half-time groove, the first theme on the lead
  {30290, "theme", "F G Am Am", "x.........x.....", "....x.......x..o", "x.x.x.x.x.x.x.x.",
   "R..R..R.R..R..R.", "0.1.2.1.0.1.2.1.", THEME_A, 46, 36, 34, 26, 57, "fill"},
  // the rippling sheet: four on the floor, offbeat bass, the arpeggio in front
  {45000, "ripple", "F C G Am", "x...x...x...x...", "....x.......x...", "xxoxxxoxxxoxxxox",
   "..R...R...R...F.", "0120312031203120", "", 52, 38, 31, 39, 0, "fill"},
  // the cube room: everything, the main theme
  {59800, "main", "Am F C G", "x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.o.",
   "R.O.R.O.R.O.R.O.", "0.1.2.3.2.1.0.1.", THEME_B, 56, 40, 34, 31, 60, "fill"},
  // the chequer sheet: a dip, half-time and sparse, the pads in front
  {82080, "dip", "F Am G Em", "x.........x.....", "........x.......", "x.x.x.x.x.x.x.x.",
   "R.......R.......", "0.1.2.3.2.1.0.1.", "", 36, 33, 39, 29, 0, "fill"},
  // the quick cuts: the beat comes back, building
  {93100, "cuts", "Am F C G", "x...x...x...x...", "..x...x...x...x.", "x.x.x.x.x.x.x.x.",
   "R.R.R.R.R.R.R.R.", "0120312031203120", "", 54, 38, 34, 34, 0, "roll"},
  // the glowing knot: the peak before the dark, a long build into the fade
  {96700, "knot", "Am F C G", "x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.o.",
   "R.O.R.O.R.O.R.O.", "0120312031203120", THEME_B, 60, 42, 36, 34, 64, "roll+swell"},
  // the fade to black: held breath, a swell
  {112020, "dark", "E", "", "", "", "", "", "", 0, 0, 29, 0, 0, "swell"},
  // the tunnel: driving, the Andalusian turn, a sparse line over it
  {113000, "tunnel", "Am G F E", "x...x...x...x...", "....x.......x...", "xxoxxxoxxxoxxxox",
   "..R...R...F...R.", "0120312031203120", TUNNEL_LINE, 56, 40, 31, 36, 44, "fill"},
  // the ball column: the last section, both themes
  {128100, "finale", "F G Am Am Am F C G", "x...x...x...x...", "....x.......x...",
   "x.o.x.o.x.o.x.o.", "R.O.R.O.R.O.R.O.", "0120312031203120",
   "C5 . . . . . A4 . C5 . . . F5 . E5 . |D5 . . . . . B4 . D5 . . . G5 . A5 . |"
   "E5 . . . . . . . C5 . . . B4 . C5 . |A4 . . . . . . . ^ . . . E5 . G5 . |"
   "A5 . C6 . E6 . . . D6 . C6 . B5 . C6 . |A5 . . . . . . . C6 . A5 . F5 . A5 . |"
   "G5 . C6 . E6 . . . D6 . C6 . D6 . E6 . |D6 . . . . . B5 . G5 . . . ^ . . . |",
   62, 42, 39, 34, 64, "roll"},
  // the five cuts: a stab and a new chord on each
  {148200, "stabs", "-", "", "", "", "*", "", "", 62, 42, 42, 0, 0, ""},
  // the last chord, left to die away
  {150200, "last chord", "Am", "", "", "", "R...............", "3...............",
   "A5 . . . . . . . . . . . . . . . ", 0, 42, 42, 29, 57, ""},
  // end of the song: silence after the last chord
  {154000, "end", "", "", "", "", "", "", "", 0, 0, 0, 0, 0, ""},
};

// Accents: a hit on the row that starts at each time (a cut or a flash of the picture).
// kind: 'C' crash and kick, 'S' snare and kick, 'T' high tom, 'K' kick alone.
// chord: a chord change on that row ("" keeps the current chord).
struct HitScore {
  uint32_t ms;
  char kind;
  const char* chord;
};

static const HitScore kHits[] = {
  {14000, 'C', ""},                                                    // the drop
  {21000, 'C', ""}, {21350, 'S', ""}, {21700, 'S', ""}, {22050, 'C', ""},  // cube cuts
  {28400, 'S', ""}, {28700, 'S', ""}, {29000, 'S', ""},                // cuts into the break
  {29450, 'C', ""},                                                    // the break
  {30290, 'C', ""},                                                    // sphere room
  {37300, 'T', ""}, {37400, 'T', ""}, {37500, 'T', ""}, {37600, 'C', ""},  // white flashes
  {45000, 'C', ""}, {59800, 'C', ""}, {82080, 'C', ""},                // scene changes
  {93100, 'C', ""}, {95000, 'C', ""}, {95500, 'C', ""}, {95950, 'C', ""},  // quick cuts
  {96700, 'C', ""},                                                    // the knot
  {113000, 'C', ""},                                                   // out of the dark
  {128100, 'C', ""},                                                   // the ball column
  {148200, 'C', "F"}, {148600, 'C', "G"}, {149000, 'C', "Em"},         // the five cuts
  {149400, 'C', "F"}, {149800, 'C', "G"},
  {150200, 'C', "Am"},                                                 // the last chord
};

// The last chord: notes released at this time, faded out before the music is stopped.
constexpr uint32_t kLastChordReleaseMs = 150600;
