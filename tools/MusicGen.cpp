// Data-set step: the music of the four sides. Each piece is written by hand as melodies in scale degrees with a
// chord per bar; the arranger adds the band (bass, afterbeats, pads, drums) in the piece's style. The scores are
// written as MIDI and rendered with fluidsynth and the General MIDI sound font, or, where those are missing, by a
// small wavetable synthesiser of our own.
#include "MusicGen.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Build.h"

// Turns the hand-written scores into game music files. BuildMusic has ComposeMusicTrack run an
// Arranger on each piece: it parses the melody and chord strings, adds notes bar by bar to a
// MusicScore, then sorts them and resolves repeated keys. EncodeMidiFile writes each score to disk
// as MIDI, which has to happen before fluidsynth is started on it; RenderMusicBuiltin works from
// the same scores in memory instead. Either way FinishMusicTrack sets the level and the fades
// before the samples are stored as little-endian 16-bit stereo.
extern char** environ;

namespace {
// Both the readability test that decides whether fluidsynth is tried and the argument passed to it
// use this path.
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr float kMusicPeak = 0.42f;  // below the loud effects: music sits under the battle

// Accompany picks its pattern by this value, and Arrange gives drums to March alone; the other two
// styles use timpani at the introduction, at full sections and at the end.
enum class Style { March, Hymn, Modal };

// Channels of the arrangement.
enum : uint8_t { kLead = 0, kLead2 = 1, kChords = 2, kPad = 3, kBass = 4, kPluck = 5, kTimpani = 6, kDrums = 9 };

// Semitones above the tonic for degrees 1 to 7, indexed by degree minus one.
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
// Arrange recognises a minor piece by comparing its scale pointer with this array, not by the
// contents. A second minor table with other steps would need its own case there, or the piece
// would open and close on a major chord.
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Both strings must describe the same number of bars, which Arrange checks. In a melody token a
// leading # or b shifts by a semitone, a trailing ' or , shifts by an octave, and the degree r is
// a rest.
struct Theme {
    const char* melody;  // "degree[',]:beats" tokens, bars split by '|'
    const char* chords;  // one roman chord per bar, "I,V" splits a bar in halves
};
// A section of the form: the theme, who carries the tune (bits: 1 lead, 2 second lead an octave up, 4 second lead
// in unison, 8 second lead an octave down), and whether the full band plays.
struct Section {
    // Index into Piece::themes, so 0 or 1.
    int theme;
    // At least one bit has to be set: the bar count that the chords are checked against comes from
    // the melody call made for this section.
    int voices;
    bool full;
};
// Adding or reordering pieces changes the track numbers taken by ComposeMusicTrack, since the
// array index is the track number.
struct Piece {
    // Also the base name of the .mid, .raw and .mus files. It must not be empty, because
    // BuildMusic takes an empty score name as a failed composition.
    const char* name;
    int bpm, beatsPerBar, tonic;  // tonic: the MIDI key of degree 1 of the tune
    const int* scale;
    Style style;
    // Indexed by channel 0 to 6. A zero means the channel is unused and is not set up, except on
    // the lead, so program 0 can be chosen for the lead only.
    uint8_t programs[7];  // lead, second lead, chords, pad, bass, pluck, timpani
    Theme themes[2];
    Section form[5];
    // How many entries of form are played; the rest are zero-filled and must not be reached.
    int sections;
};

// German: a brass march in B flat and a slow chorale in E flat. American: a quick march in F with dotted rhythms
// and a broad anthem in D. Russian: a song in A minor over a drone and a minor march in D. British: a fife and
// drum march in G and a pastoral air in C, in three.
const Piece kPieces[kMusicTrackCount] = {
    {"gplay1",
     112,
     4,
     70,
     kMajor,
     Style::March,
     {56, 72, 60, 61, 58, 0, 47},
     {{"5,:1 1:1 3:1 5:1 | 4:1.5 3:.5 2:1 1:1 | 6,:1 2:1 4:1 6:1 | 5:3 r:1 | 5:1 6:.5 5:.5 4:1 3:1 | "
       "2:1 3:.5 4:.5 5:2 | 6:1 5:1 4:1 2:1 | 1:3 r:1",
       "I V7,I ii V I,V7 V7,I IV,V7 I"},
      {"3:2 2:1 3:1 | 4:2 3:1 2:1 | 1:1 2:1 3:1 4:1 | 5:4 | 6:2 5:1 4:1 | 3:2 2:1 1:1 | 2:1.5 3:.5 4:1 7,:1 | 1:4",
       "I IV,V I,ii V IV I ii,V7 I"}},
     {{0, 1, false}, {0, 3, true}, {1, 8, false}, {1, 1, true}, {0, 3, true}},
     5},
    {"gplay2",
     66,
     4,
     63,
     kMajor,
     Style::Hymn,
     {60, 52, 0, 48, 43, 0, 47},
     {{"1:1 3:1 5:1 5:1 | 6:1 5:1 4:2 | 3:1 4:1 5:1 1':1 | 7:2 5:2 | 6:1 7:1 1':1 6:1 | 5:1 4:1 3:2 | "
       "2:1 3:1 4:1 2:1 | 1:4",
       "I IV,ii I V IV,vi V7,I ii,V7 I"},
      {"3:1.5 4:.5 5:1 3:1 | 6:2 5:2 | 4:1 3:1 2:1 #4:1 | 5:4 | 5:1 6:1 7:1 1':1 | 2':2 1':1 7:1 | "
       "6:1 5:1 4:1 2:1 | 3:2 2:2",
       "I IV,I ii,II V I,vi ii,V IV,V7 I,V"}},
     {{0, 1, false}, {1, 1, true}, {0, 5, true}},
     3},
    {"usplay1",
     120,
     4,
     65,
     kMajor,
     Style::March,
     {56, 72, 61, 60, 58, 0, 47},
     {{"1:.75 1:.25 3:.75 4:.25 5:1 1':1 | 6:1.5 5:.5 3:2 | 4:.75 4:.25 6:.75 5:.25 4:1 2:1 | 5:3 r:1 | "
       "1':.75 7:.25 6:.75 5:.25 6:1 4:1 | 5:1.5 3:.5 1:2 | 2:.75 3:.25 4:.75 6:.25 5:1 7,:1 | 1:3 r:1",
       "I IV,I ii V I,IV I ii,V7 I"},
      {"3:2 4:1 5:1 | 6:2 5:2 | 4:2 3:1 2:1 | 3:4 | 3:2 4:1 5:1 | 1':2 7:1 6:1 | 5:1 6:1 7:1 2':1 | 1':4",
       "I IV,I ii,V I I I,IV V,V7 I"}},
     {{0, 1, false}, {0, 3, true}, {1, 8, true}, {0, 3, true}},
     4},
    {"usplay2",
     76,
     4,
     62,
     kMajor,
     Style::Hymn,
     {56, 60, 0, 48, 43, 46, 47},
     {{"5,:1 1:1.5 2:.5 3:1 | 5:2 4:1 3:1 | 2:1.5 1:.5 6,:1 1:1 | 2:4 | 5,:1 1:1.5 2:.5 3:1 | 6:2 5:1 4:1 | "
       "3:1 2:1 4:1 7,:1 | 1:4",
       "I I,IV ii,vi V I vi,IV I,V7 I"},
      {"3:2 3:1 4:1 | 5:3 3:1 | 6:2 5:1 4:1 | 3:4 | 2:2 3:1 4:1 | 5:2 6:1 7:1 | 1':2 7:1 6:1 | 5:4",
       "I iii IV,ii vi ii I,V IV,ii V"}},
     {{0, 4, false}, {1, 2, true}, {0, 3, true}},
     3},
    {"rplay1",
     84,
     4,
     57,
     kMinor,
     Style::Modal,
     {71, 52, 21, 48, 43, 45, 47},
     {{"1:1 2:1 3:2 | 4:1 3:1 2:1 1:1 | 5,:1 7,:1 1:1 2:1 | 3:4 | 5:1 4:1 3:1 4:1 | 5:2 4:1 3:1 | "
       "2:1 1:1 7,:1 2:1 | 1:4",
       "i iv,i v,i III III,VII i,iv VII,v i"},
      {"5:1.5 6:.5 5:1 4:1 | 3:2 5:2 | 1':1.5 7:.5 6:1 5:1 | 4:4 | 3:1 4:1 5:1 3:1 | 2:2 4:2 | "
       "3:1 2:1 1:1 7,:1 | 1:4",
       "i III VI,III iv III VII VI,v i"}},
     {{0, 1, false}, {1, 8, true}, {0, 6, true}},
     3},
    {"rplay2",
     104,
     4,
     62,
     kMinor,
     Style::March,
     {56, 60, 21, 61, 58, 0, 47},
     {{"5,:.5 5,:.5 1:1 1:.5 2:.5 3:1 | 2:.5 1:.5 #7,:1 5,:2 | 5,:.5 5,:.5 2:1 2:.5 3:.5 4:1 | 3:3 r:1 | "
       "5:1 5:.5 6:.5 5:1 4:1 | 3:1 4:.5 3:.5 2:2 | 5,:1 #7,:1 2:1 1:1 | 1:3 r:1",
       "i V V,iv III i,iv III,V V i"},
      {"3:1.5 4:.5 5:1 3:1 | 4:1.5 5:.5 6:2 | 5:1 4:1 3:1 2:1 | 3:2 #1:2 | 3:1.5 4:.5 5:1 1':1 | "
       "7:1.5 6:.5 5:2 | 4:1 3:1 2:1 #7,:1 | 1:4",
       "III iv,VI III,i i,V III,i VII,i iv,V i"}},
     {{0, 1, false}, {0, 5, true}, {1, 8, true}, {0, 3, true}},
     4},
    {"bplay1",
     116,
     4,
     67,
     kMajor,
     Style::March,
     {72, 73, 60, 48, 58, 0, 47},
     {{"5,:1 1:.5 2:.5 3:1 1:1 | 4:1 3:.5 2:.5 3:1 5,:1 | 6,:1 7,:.5 1:.5 2:1 4:1 | 3:1 2:1 1:1 5,:1 | "
       "5,:1 1:.5 2:.5 3:1 5:1 | 6:1 5:.5 4:.5 3:1 1:1 | 2:1 4:1 3:1 7,:1 | 1:3 r:1",
       "I IV,I vi,ii I I IV,I ii,V7 I"},
      {"3:2 5:2 | 4:1 3:1 2:2 | 1:1 2:1 3:1 5:1 | 6:4 | 5:2 3:2 | 4:1 6:1 5:2 | 1':1 7:1 6:1 7:1 | 1':4",
       "I IV,V I IV I IV,I I,V I"}},
     {{0, 1, false}, {0, 5, true}, {1, 8, true}, {0, 3, true}},
     4},
    {"bplay2",
     80,
     3,
     72,
     kMajor,
     Style::Hymn,
     {71, 68, 0, 48, 43, 46, 47},
     {{"5,:1 1:1 2:1 | 3:2 2:1 | 1:1 6,:1 1:1 | 5,:3 | 5,:1 1:1 3:1 | 5:2 4:1 | 4:1 2:1 7,:1 | 1:3",
       "I I vi V I iii V7 I"},
      {"3:1 4:1 5:1 | 6:2 5:1 | 4:1 5:1 6:1 | 5:3 | 1':1 7:1 6:1 | 5:2 3:1 | 4:1 3:1 2:1 | 5,:3",
       "I IV ii I vi I ii V"}},
     {{0, 1, false}, {0, 2, true}, {1, 8, true}, {0, 5, true}},
     4},
};

// A chord with neither minor nor diminished set is major. The root is relative to the piece's
// tonic, so one parsed chord serves both the pad voicing and the bass.
struct Chord {
    int root;  // semitones above the tonic
    bool minor, diminished, seventh;
};

// Reads an optional b or #, a roman numeral, an optional o and an optional 7. The case of the
// numeral's first letter gives the third, so V in a minor piece is a major chord on the fifth
// degree. An empty token fails, and on failure the output may be partly filled.
bool ParseChord(const std::string& token, const int* scale, Chord* out) {
    size_t i = 0;
    int shift = 0;
    if (i < token.size() && (token[i] == 'b' || token[i] == '#')) shift = token[i++] == 'b' ? -1 : 1;
    static const char* kNumerals[7] = {"i", "ii", "iii", "iv", "v", "vi", "vii"};
    int degree = -1;
    size_t used = 0;
    for (int d = 0; d < 7; d++) {
        const size_t n = std::strlen(kNumerals[d]);
        // Only a longer match may replace an earlier one. For "iv" the loop first accepts "i",
        // then "iv" with two letters; without this test a short numeral could win and leave
        // letters over.
        if (n <= used || token.size() < i + n) continue;
        bool match = true;
        for (size_t k = 0; k < n; k++)
            if (std::tolower(static_cast<unsigned char>(token[i + k])) != kNumerals[d][k]) match = false;
        if (match) {
            degree = d;
            used = n;
        }
    }
    if (degree < 0) return false;
    out->minor = std::islower(static_cast<unsigned char>(token[i])) != 0;
    i += used;
    out->root = scale[degree] + shift;
    out->diminished = i < token.size() && token[i] == 'o';
    if (out->diminished) i++;
    out->seventh = i < token.size() && token[i] == '7';
    if (out->seventh) i++;
    // Anything left after the last accepted part makes the chord invalid, so a typing slip such as
    // "V77" stops the build instead of being ignored.
    return i == token.size();
}

// Semitones above the tonic: root, third, fifth and, for a seventh chord, the minor seventh. V7 in
// a major scale has root 7 and gives 7, 11, 14, 17; the callers fold these into their own range.
std::vector<int> ChordTones(const Chord& c) {
    std::vector<int> tones = {c.root, c.root + (c.minor || c.diminished ? 3 : 4), c.root + (c.diminished ? 6 : 7)};
    if (c.seventh) tones.push_back(c.root + 10);
    return tones;
}

// Works on one piece and writes into a score owned by the caller, so both references must outlive
// it. Arrange is the entry point; the other methods rely on the position and bar count it keeps
// here.
struct Arranger {
    const Piece& piece;
    MusicScore& score;
    std::string error;
    int64_t bar0 = 0;  // tick of the current bar
    const int beat = kMusicTicksPerBeat;
    int tuneBars = 0;  // bars of the tune last written

    // All notes pass through here. Keys outside the MIDI range and notes without length are
    // dropped silently. Velocity is kept at 1 or more because a MIDI note-on with velocity 0 means
    // note-off.
    void Note(uint8_t channel, int key, int64_t tick, int64_t length, int velocity) {
        if (key < 0 || key > 127 || length <= 0) return;
        score.notes.push_back(
            MusicNote{tick, int(length), channel, uint8_t(key), uint8_t(std::clamp(velocity, 1, 127))});
    }
    int64_t BarTicks() const { return int64_t(piece.beatsPerBar) * beat; }

    // The tune of one section; every bar must add up to the metre.
    bool Melody(const char* text, uint8_t channel, int octave, int velocity, int64_t start) {
        // The position t moves with each token, while barStart stays at the last bar line, so
        // their difference tells how full the bar is.
        int64_t t = start, barStart = start;
        int bar = 1;
        std::string token;
        // Turns the collected characters into a note or a rest and clears them. An empty token
        // succeeds, which allows a space before and after a bar line.
        auto flush = [&]() -> bool {
            if (token.empty()) return true;
            const size_t colon = token.find(':');
            if (colon == std::string::npos) return Fail("no length in '" + token + "'");
            const double beats = std::atof(token.c_str() + colon + 1);
            // Rounded to whole ticks, so a bar adds up exactly only if its lengths fall on whole
            // ticks.
            const int64_t length = std::llround(beats * beat);
            const std::string pitch = token.substr(0, colon);
            if (pitch != "r") {
                size_t i = 0;
                int shift = 0;
                while (i < pitch.size() && (pitch[i] == '#' || pitch[i] == 'b')) shift += pitch[i++] == '#' ? 1 : -1;
                if (i >= pitch.size() || pitch[i] < '1' || pitch[i] > '7') return Fail("bad note '" + token + "'");
                // Example: in rplay2, with tonic 62 and the minor scale, "#7," is 62 + 10 + 1 and
                // then 12 lower, key 61.
                int key = piece.tonic + piece.scale[pitch[i] - '1'] + shift + 12 * octave;
                for (i++; i < pitch.size(); i++) key += pitch[i] == '\'' ? 12 : pitch[i] == ',' ? -12 : 0;
                // The first note of each bar is struck 8 harder so the metre can be heard.
                const int accent = (t - barStart) % BarTicks() == 0 ? 8 : 0;
                // A tenth of the length is left silent so that repeated notes are heard apart. The
                // position still advances by the full length, so the gap does not shift later
                // notes.
                Note(channel, key, t, length - length / 10, velocity + accent);
            }
            t += length;
            token.clear();
            return true;
        };
        for (const char* p = text;; p++) {
            if (*p == ' ' || *p == '|' || *p == 0) {
                if (!flush()) return false;
                if (*p == '|' || *p == 0) {
                    // Checked at each bar line and at the end of the text. An empty bar also
                    // fails, so a melody must not end in a bar line.
                    if (t - barStart != BarTicks())
                        return Fail("bar " + std::to_string(bar) + " of a tune does not fill its metre");
                    barStart = t;
                    // Ends up as the number of the last complete bar, which Arrange compares with
                    // the number of chord words.
                    tuneBars = bar++;
                }
                if (*p == 0) break;
            } else {
                token += *p;
            }
        }
        return true;
    }
    // Returns false so that a caller can record the reason and leave in one statement.
    bool Fail(const std::string& why) {
        error = std::string(piece.name) + ": " + why;
        return false;
    }

    // Appends one entry for each space-separated word. A word without a comma gives one chord,
    // "IV,V" gives two that share the bar.
    bool Chords(const char* text, std::vector<std::vector<Chord>>* bars) {
        std::string word;
        for (const char* p = text;; p++) {
            if (*p == ' ' || *p == 0) {
                if (!word.empty()) {
                    std::vector<Chord> bar;
                    size_t from = 0;
                    // The bound includes word.size() so that a trailing comma yields an empty
                    // token and is rejected. After the last chord, from is size + 1 and the loop
                    // ends.
                    while (from <= word.size()) {
                        const size_t comma = std::min(word.find(',', from), word.size());
                        Chord c{};
                        if (!ParseChord(word.substr(from, comma - from), piece.scale, &c))
                            return Fail("bad chord '" + word + "'");
                        bar.push_back(c);
                        from = comma + 1;
                    }
                    bars->push_back(bar);
                    word.clear();
                }
                if (*p == 0) break;
            } else {
                word += *p;
            }
        }
        return true;
    }

    // A chord voiced close above middle C (pad and afterbeats) or as a bass note.
    std::vector<int> Voicing(const Chord& c, int low) const {
        std::vector<int> keys;
        // Only the pitch class of the tonic matters here; low sets the octave.
        const int base = piece.tonic % 12;
        for (int tone : ChordTones(c)) {
            // Finds the lowest key at or above low with the wanted pitch class; the extra + 12
            // keeps the remainder from going negative. With tonic 70 and low 53 the tonic chord
            // gives 58, 62 and 53, sorted to 53, 58, 62. Each tone stays within low to low + 11,
            // so successive chords lie close together whatever their roots.
            int key = low + ((base + tone - low) % 12 + 12) % 12;
            keys.push_back(key);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // The fifth argument is an offset in semitones, 0 for the root or 7 for the note a fifth above
    // it.
    int BassKey(const Chord& c, int fifth) const {
        // Folds the note into 36 to 47, then lifts keys under 40 by an octave, so the bass stays
        // within 40 to 51. A root on pitch class 10 becomes 46, and its fifth 41; pitch class 2
        // comes to 38 and is raised to 50.
        const int key = 36 + ((piece.tonic % 12 + c.root + fifth - 36) % 12 + 12) % 12;
        return key < 40 ? key + 12 : key;
    }

    // One bar of drums: key 36 is the bass drum, 38 the snare and 49 the crash cymbal. A roll
    // replaces the snare pattern but keeps the bass drum.
    void Drums(int64_t bar, bool roll, bool crash) {
        const int64_t b = beat;
        if (crash) Note(kDrums, 49, bar, 2 * b, 90);
        Note(kDrums, 36, bar, b / 2, 100);
        if (piece.beatsPerBar == 4) Note(kDrums, 36, bar + 2 * b, b / 2, 85);
        if (roll) {
            // Four strokes a beat with rising velocity: in four-four from 45 at the first stroke
            // to 105 at the sixteenth. Multiplying before dividing keeps rounding from building up
            // over the bar.
            for (int i = 0; i < piece.beatsPerBar * 4; i++) Note(kDrums, 38, bar + i * b / 4, b / 4, 45 + i * 4);
            return;
        }
        // Positions in beats. Those at or past the end of the bar are skipped, so a bar of three
        // would lose the strokes at 3 and 3.5.
        const double hits[] = {0, 1, 1.5, 2, 3, 3.5};
        for (double h : hits)
            if (h < piece.beatsPerBar) Note(kDrums, 38, bar + int64_t(h * double(b)), b / 4, h == 0 ? 95 : 60);
    }

    // Writes one bar of accompaniment at bar0 without moving bar0; Arrange advances it afterwards.
    // The full flag makes the chords louder or adds a part, depending on the style.
    void Accompany(const std::vector<Chord>& bar, bool full, bool lastBar) {
        // The chords of a bar share it equally: in four-four two chords get two beats each.
        const int64_t b = beat, length = BarTicks() / int64_t(bar.size());
        for (size_t k = 0; k < bar.size(); k++) {
            const Chord& c = bar[k];
            const int64_t t = bar0 + int64_t(k) * length;
            switch (piece.style) {
                case Style::March:
                    Note(kBass, BassKey(c, 0), t, b - b / 8, 95);
                    if (length >= 2 * b) Note(kBass, BassKey(c, lastBar ? 0 : 7), t + 2 * b, b - b / 8, 85);
                    // Afterbeats fall on the offbeats of the chord's span: a chord lasting four
                    // beats gets beats 2 and 4, one lasting two beats gets only its second.
                    for (int64_t off = b; off < length; off += 2 * b)
                        for (int key : Voicing(c, 58)) Note(kChords, key, t + off, b / 2, full ? 68 : 56);
                    if (full)
                        for (int key : Voicing(c, 53)) Note(kPad, key, t, length, 44);
                    break;
                case Style::Hymn:
                    Note(kBass, BassKey(c, 0), t, length, 72);
                    for (int key : Voicing(c, 53)) Note(kPad, key, t, length, full ? 62 : 50);
                    // Program 0 marks the pluck channel as unused, and such a channel was not set
                    // up by Arrange, so no notes may go to it.
                    if (piece.programs[kPluck]) {
                        const std::vector<int> keys = Voicing(c, 60);
                        // A broken chord in half beats. With three keys and four beats the eight
                        // steps take keys 0 1 2 0 1 2 0 1, and steps 3 and 7 sound an octave
                        // higher.
                        for (int64_t i = 0; i * b / 2 < length; i++)
                            Note(kPluck, keys[size_t(i) % keys.size()] + (i % 4 == 3 ? 12 : 0), t + i * b / 2, b, 46);
                    }
                    break;
                case Style::Modal: {
                    // The drone holds the tonic and the fifth above it whatever the chord is: with
                    // tonic 57, keys 45 and 52.
                    Note(kPad, piece.tonic - 12, t, length, 46);
                    Note(kPad, piece.tonic - 5, t, length, 40);
                    Note(kBass, BassKey(c, 0), t, length / 2, 70);
                    Note(kBass, BassKey(c, 7), t + length / 2, length / 2, 60);
                    const std::vector<int> keys = Voicing(c, 57);
                    // Four strokes a beat, each chord tone struck twice before the next, with the
                    // first stroke of every beat accented.
                    for (int64_t i = 0; i * b / 4 < length; i++)
                        Note(kPluck, keys[size_t(i / 2) % keys.size()], t + i * b / 4, b / 4, i % 4 == 0 ? 58 : 40);
                    if (full)
                        for (int64_t off = 0; off < length; off += 2 * b)
                            for (int key : Voicing(c, 55)) Note(kChords, key, t + off + b, b, 50);
                    break;
                }
            }
        }
    }

    // Builds the whole score in time order of sections, then cleans up the note list. On failure
    // the score is left partly filled, so the caller has to throw it away.
    bool Arrange() {
        score.name = piece.name;
        score.beatsPerMinute = piece.bpm;
        score.beatsPerBar = piece.beatsPerBar;
        const uint8_t volumes[7] = {112, 92, 80, 80, 96, 74, 90};
        const uint8_t pans[7] = {64, 76, 48, 72, 58, 88, 40};
        // These tables share the channel order of Piece::programs. The drums have no program and
        // are added separately below.
        for (uint8_t ch = 0; ch < 7; ch++)
            if (piece.programs[ch] || ch == kLead)
                score.channels.push_back(MusicChannel{ch, piece.programs[ch], volumes[ch], pans[ch], 40});
        const bool drums = piece.style == Style::March;
        if (drums) score.channels.push_back(MusicChannel{kDrums, 0, 100, 64, 30});

        const int64_t bar = BarTicks(), b = beat;
        bar0 = 0;
        // Introduction: a drum roll into the march, or the opening chord.
        Chord tonic{};
        if (!ParseChord(piece.scale == kMinor ? "i" : "I", piece.scale, &tonic)) return Fail("no tonic");
        // The march opens with a bar of roll and a bar of plain beat under the tonic chord; the
        // other styles take a single bar. bar0 moves on only after the notes are written, because
        // they are placed relative to it.
        if (drums) {
            Drums(bar0, true, false);
            Drums(bar0 + bar, false, false);
            for (int key : Voicing(tonic, 53)) Note(kPad, key, bar0 + bar, bar, 50);
            bar0 += 2 * bar;
        } else {
            Note(kTimpani, BassKey(tonic, 0), bar0, b, 70);
            Accompany({tonic}, false, false);
            bar0 += bar;
        }
        for (int s = 0; s < piece.sections; s++) {
            const Section& section = piece.form[s];
            const Theme& theme = piece.themes[section.theme];
            std::vector<std::vector<Chord>> chords;
            if (!Chords(theme.chords, &chords)) return false;
            // The voices of a section all start at this tick, while bar0 moves only in the chord
            // loop below.
            const int64_t start = bar0;
            // The bits are tested one by one, so a section can write its tune more than once: 3
            // gives the lead plus the second lead an octave higher, 6 gives the second lead in
            // octaves with itself.
            if (section.voices & 1 && !Melody(theme.melody, kLead, 0, 92, start)) return false;
            if (section.voices & 2 && !Melody(theme.melody, kLead2, 1, 72, start)) return false;
            if (section.voices & 4 && !Melody(theme.melody, kLead2, 0, 78, start)) return false;
            if (section.voices & 8 && !Melody(theme.melody, kLead2, -1, 84, start)) return false;
            // Without this check a theme with too few or too many chords would shift the next
            // section against its tune.
            if (int(chords.size()) != tuneBars) return Fail("a theme's chords do not match its bars");
            for (size_t k = 0; k < chords.size(); k++) {
                const bool last = k + 1 == chords.size();
                // The last-bar flag is set only for the final bar of the whole piece, not for the
                // end of every section.
                Accompany(chords[k], section.full, last && s + 1 == piece.sections);
                // In a full section the crash marks the first bar and the roll fills the last one,
                // leading into what follows.
                if (drums) Drums(bar0, last && section.full, k == 0 && section.full);
                if (piece.style != Style::March && k == 0 && section.full)
                    Note(kTimpani, BassKey(chords[k][0], 0), bar0, b, 76);
                bar0 += bar;
            }
        }
        // The final chord, held, then silence for the sound to die away.
        for (int key : Voicing(tonic, 53)) Note(kPad, key, bar0, 2 * bar, 60);
        Note(kLead, piece.tonic, bar0, 2 * bar - b / 2, 86);
        Note(kBass, BassKey(tonic, 0), bar0, 2 * bar, 80);
        if (drums) {
            Note(kDrums, 49, bar0, 2 * bar, 96);
            Note(kDrums, 36, bar0, b, 110);
        } else {
            // Twelve strokes a quarter beat apart make a roll of three beats, growing from
            // velocity 40 to 73.
            for (int i = 0; i < 12; i++) Note(kTimpani, BassKey(tonic, 0), bar0 + i * b / 4, b / 4, 40 + 3 * i);
        }
        // Ticks per second are bpm * beat / 60. At 120 beats a minute the tail is six beats, which
        // is three seconds.
        score.endTick = bar0 + 2 * bar + int64_t(piece.bpm) * b * 3 / 60;  // three seconds of tail
        // Notes were added part by part, so ticks are out of order until here. The pass below
        // relies on the sorted order to know which of two notes is earlier.
        std::stable_sort(score.notes.begin(), score.notes.end(),
                         [](const MusicNote& a, const MusicNote& b) { return a.tick < b.tick; });
        // A key struck again on its channel while it still sounds: the earlier note ends there (a synthesiser
        // would end both at the first release); two at one tick become the longer one.
        std::map<int, size_t> sounding;
        std::vector<bool> dropped(score.notes.size(), false);
        for (size_t i = 0; i < score.notes.size(); i++) {
            MusicNote& n = score.notes[i];
            // Keys stay below 128, so every pair of channel and key has its own slot.
            const int slot = n.channel * 128 + n.key;
            auto it = sounding.find(slot);
            if (it != sounding.end()) {
                MusicNote& earlier = score.notes[it->second];
                // The later entry survives with its own velocity and the greater of the two
                // lengths; the other is only marked, since erasing now would spoil the stored
                // indices.
                if (earlier.tick == n.tick) {
                    n.length = std::max(n.length, earlier.length);
                    dropped[it->second] = true;
                } else if (earlier.tick + earlier.length > n.tick) {
                    // Example: a note at tick 0 of length 100, struck again at tick 60, is cut to
                    // length 60. The ticks differ here, so the result is at least 1.
                    earlier.length = int(n.tick - earlier.tick);
                }
            }
            sounding[slot] = i;
        }
        // Compacts in place: kept never runs ahead of i, so no unread note is overwritten and the
        // order stays.
        size_t kept = 0;
        for (size_t i = 0; i < score.notes.size(); i++)
            if (!dropped[i]) score.notes[kept++] = score.notes[i];
        score.notes.resize(kept);
        return true;
    }
};

// Keeps only the low eight bits of each value.
void Put(std::vector<uint8_t>& out, std::initializer_list<int> bytes) {
    for (int v : bytes) out.push_back(uint8_t(v));
}
// MIDI variable-length number: groups of seven bits, highest first, with the top bit set on all
// but the last byte. They are collected lowest first and then reversed. 200 becomes 0x81 0x48, and
// 0 still writes one byte.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = uint8_t(v & 0x7F);
    while (v >>= 7) buf[n++] = uint8_t((v & 0x7F) | 0x80);
    while (n) out.push_back(buf[--n]);
}

// ---- The builder's own synthesiser: a wavetable per instrument family, an envelope, a vibrato, a pan. ----

enum class Family { Brass, Reed, Flute, Strings, Choir, Organ, Pluck, Bass, Timpani, Bell };

// The order of the tests matters: 43, 45, 46 and 47 lie inside the strings range and 58 inside the
// brass range, so they have to be caught first. Programs that match nothing, 0 to 7 among them,
// sound as reeds.
Family FamilyOf(uint8_t program) {
    if (program == 47) return Family::Timpani;
    if (program >= 8 && program <= 15) return Family::Bell;
    if (program >= 16 && program <= 23) return Family::Organ;
    if (program == 45 || program == 46 || (program >= 24 && program <= 31) || program >= 104) return Family::Pluck;
    if (program >= 32 && program <= 39) return Family::Bass;
    if (program == 43 || program == 58) return Family::Bass;
    if (program >= 40 && program <= 51) return Family::Strings;
    if (program >= 52 && program <= 55) return Family::Choir;
    if (program >= 56 && program <= 63) return Family::Brass;
    if (program >= 72 && program <= 79) return Family::Flute;
    return Family::Reed;
}

// One period of the waveform with its envelope. RenderMusicBuiltin makes a table once per family
// and shares it between notes.
struct Table {
    std::vector<float> wave;
    // The times are in seconds. A decay of 0 means the note holds its level, and vibrato is the
    // greatest relative change of frequency. Attack must be above 0, because the envelope divides
    // by it.
    float attack, release, decay, vibrato;
};

Table MakeTable(Family f) {
    Table t{std::vector<float>(2048, 0.0f), 0.02f, 0.08f, 0.0f, 0.0f};
    // Adds harmonic h with amplitude a over exactly one table length, so whole numbers of waves
    // fit and the table loops without a jump.
    auto add = [&](int h, float a) {
        for (size_t i = 0; i < t.wave.size(); i++)
            t.wave[i] += a * std::sin(2.0f * 3.14159265f * float(h) * float(i) / float(t.wave.size()));
    };
    switch (f) {
        case Family::Brass:
            for (int h = 1; h <= 12; h++) add(h, 1.0f / std::pow(float(h), 1.1f));
            t.attack = 0.04f;
            t.vibrato = 0.003f;
            break;
        case Family::Reed:
            for (int h = 1; h <= 11; h += 2) add(h, 1.0f / float(h));
            add(2, 0.15f);
            t.attack = 0.03f;
            t.vibrato = 0.004f;
            break;
        case Family::Flute:
            add(1, 1.0f);
            add(2, 0.25f);
            add(3, 0.1f);
            t.attack = 0.04f;
            t.vibrato = 0.005f;
            break;
        case Family::Strings:
            for (int h = 1; h <= 10; h++) add(h, 0.8f / float(h));
            t.attack = 0.15f;
            t.release = 0.25f;
            t.vibrato = 0.005f;
            break;
        case Family::Choir:
            add(1, 1.0f);
            add(2, 0.5f);
            add(3, 0.35f);
            add(4, 0.12f);
            add(5, 0.08f);
            t.attack = 0.18f;
            t.release = 0.3f;
            t.vibrato = 0.006f;
            break;
        case Family::Organ:
            add(1, 1.0f);
            add(2, 0.7f);
            add(3, 0.5f);
            add(4, 0.3f);
            add(6, 0.2f);
            t.attack = 0.03f;
            break;
        case Family::Pluck:
            for (int h = 1; h <= 8; h++) add(h, 1.0f / float(h * h) + 0.05f);
            t.attack = 0.003f;
            t.decay = 0.35f;
            break;
        case Family::Bass:
            add(1, 1.0f);
            add(2, 0.5f);
            add(3, 0.25f);
            add(4, 0.1f);
            t.attack = 0.02f;
            break;
        case Family::Timpani:
            add(1, 1.0f);
            add(2, 0.3f);
            t.attack = 0.002f;
            t.decay = 0.5f;
            break;
        case Family::Bell:
            add(1, 1.0f);
            add(3, 0.4f);
            add(5, 0.2f);
            t.attack = 0.002f;
            t.decay = 0.6f;
            break;
    }
    // Scales the peak to 1, so families with many harmonics are not louder just for that. Every
    // family adds at least one harmonic, which keeps the divisor above zero.
    float top = 0;
    for (float v : t.wave) top = std::max(top, std::fabs(v));
    for (float& v : t.wave) v /= top;
    return t;
}

// Mixes one stroke equally into both sides; neither the note's length nor the channel's pan plays
// a part. The seed is carried on between strokes, so successive noises differ while a whole render
// stays repeatable.
void RenderDrum(std::vector<float>& mix, int64_t at, int key, float amp, uint32_t& seed) {
    const float rate = float(kMusicRate);
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23, less 1, give a value from -1 up to just below 1.
        return float(seed >> 8) / 8388608.0f - 1.0f;
    };
    // The crash gets 1.5 seconds, by when its envelope has fallen to about a twentieth; the other
    // keys get 0.3.
    const int n = key == 49 ? int(rate * 1.5f) : int(rate * 0.3f);
    float lp = 0, phase = 0;
    for (int i = 0; i < n; i++) {
        const size_t at2 = size_t(at + i) * 2;
        // A stroke near the end of the track is cut off at the end of the buffer.
        if (at2 + 1 >= mix.size()) break;
        const float t = float(i) / rate;
        float v;
        if (key == 36) {
            // The pitch falls from 110 Hz towards 50 Hz. The phase is summed step by step so that
            // the changing frequency makes no jumps in the wave.
            phase += 2 * 3.14159265f * (50 + 60 * std::exp(-t / 0.03f)) / rate;
            v = std::sin(phase) * std::exp(-t / 0.12f);
        } else if (key == 38) {
            const float noise = rnd();
            // lp follows the noise as a low-pass, so noise - lp keeps the bright part; a 190 Hz
            // tone adds the body of the drum.
            lp += 0.5f * (noise - lp);
            phase += 2 * 3.14159265f * 190 / rate;
            v = (0.7f * (noise - lp) + 0.3f * std::sin(phase)) * std::exp(-t / 0.05f);
        } else {
            const float noise = rnd();
            lp += 0.3f * (noise - lp);
            v = 0.5f * (noise - lp) * std::exp(-t / 0.5f);
        }
        mix[at2] += amp * v;
        mix[at2 + 1] += amp * v;
    }
}
}  // namespace

// On any failure the returned score has an empty name, which BuildMusic tests for; error may be
// null.
MusicScore ComposeMusicTrack(int track, std::string* error) {
    MusicScore score;
    if (track < 0 || track >= kMusicTrackCount) {
        if (error) *error = "no such music track";
        return score;
    }
    Arranger arranger{kPieces[track], score, {}};
    if (!arranger.Arrange()) {
        if (error) *error = arranger.error;
        // A fresh score is returned because Arrange had already set the name, and the caller would
        // take the partial score for a good one.
        return MusicScore{};
    }
    return score;
}

// A plain proportion, since a piece keeps one tempo throughout. At 120 beats a minute, four beats
// last 2 seconds.
double MusicSeconds(const MusicScore& score, int64_t tick) {
    return double(tick) * 60.0 / (double(score.beatsPerMinute) * kMusicTicksPerBeat);
}

std::vector<uint8_t> EncodeMidiFile(const MusicScore& score) {
    struct Event {
        int64_t tick;
        int order;  // set-up first, then note-offs, then note-ons
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> events;
    // Microseconds per quarter note, as the tempo event wants it: 120 beats a minute gives 500000,
    // written as the bytes 07 A1 20. The division drops any fraction.
    const uint32_t tempo = uint32_t(60000000 / score.beatsPerMinute);
    events.push_back({0, 0, {0xFF, 0x51, 3, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)}});
    // The 2 is the power of two of the beat unit, so a beat is a quarter note.
    events.push_back({0, 0, {0xFF, 0x58, 4, uint8_t(score.beatsPerBar), 2, 24, 8}});
    for (const MusicChannel& c : score.channels) {
        const uint8_t ch = c.channel;
        // The drum channel selects no program. The controllers that follow set volume, pan, reverb
        // and chorus, with chorus at zero.
        if (ch != kDrums) events.push_back({0, 0, {uint8_t(0xC0 | ch), c.program}});
        events.push_back({0, 0, {uint8_t(0xB0 | ch), 7, c.volume}});
        events.push_back({0, 0, {uint8_t(0xB0 | ch), 10, c.pan}});
        events.push_back({0, 0, {uint8_t(0xB0 | ch), 91, c.reverb}});
        events.push_back({0, 0, {uint8_t(0xB0 | ch), 93, 0}});
    }
    for (const MusicNote& n : score.notes) {
        events.push_back({n.tick, 2, {uint8_t(0x90 | n.channel), n.key, n.velocity}});
        // When a key ends at the tick where it is struck again, the note-off has to come first, or
        // it would silence the new note. The order values 1 and 2 ensure that.
        events.push_back({n.tick + n.length, 1, {uint8_t(0x80 | n.channel), n.key, 0}});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> track;
    int64_t last = 0;
    for (const Event& e : events) {
        // MIDI stores the distance from the previous event, which cannot be negative because the
        // events are sorted.
        PutVarLen(track, uint32_t(e.tick - last));
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end-of-track event is placed at endTick, so the file includes the silence after the last
    // note.
    PutVarLen(track, uint32_t(std::max<int64_t>(0, score.endTick - last)));
    Put(track, {0xFF, 0x2F, 0});
    // A header of six data bytes: format 0, one track, then the ticks per quarter note, high byte
    // first.
    std::vector<uint8_t> out = {'M',
                                'T',
                                'h',
                                'd',
                                0,
                                0,
                                0,
                                6,
                                0,
                                0,
                                0,
                                1,
                                uint8_t(kMusicTicksPerBeat >> 8),
                                uint8_t(kMusicTicksPerBeat & 0xFF)};
    Put(out, {'M', 'T', 'r', 'k'});
    // The chunk length comes before the data, so the track has to be complete before it can be
    // written.
    const uint32_t size = uint32_t(track.size());
    Put(out, {int(size >> 24), int((size >> 16) & 0xFF), int((size >> 8) & 0xFF), int(size & 0xFF)});
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

// Adds every note into a float buffer and only then converts, so that overlapping notes are not
// clipped one by one. The result is not levelled; FinishMusicTrack does that.
std::vector<int16_t> RenderMusicBuiltin(const MusicScore& score) {
    const float rate = float(kMusicRate);
    const int64_t frames = int64_t(MusicSeconds(score, score.endTick) * rate);
    // Left and right alternate. The echo below steps back by an even number of entries and so
    // stays on the same side.
    std::vector<float> mix(size_t(frames) * 2, 0.0f);
    std::map<uint8_t, MusicChannel> channels;
    for (const MusicChannel& c : score.channels) channels[c.channel] = c;
    std::map<Family, Table> tables;
    // A fixed start value makes the drum noise the same in every build.
    uint32_t seed = 19;
    for (const MusicNote& n : score.notes) {
        const MusicChannel& c = channels[n.channel];
        const float level = float(n.velocity) / 127.0f * float(c.volume) / 127.0f;
        // The sides are later weighted with the square roots of these shares, so the power of a
        // note stays the same wherever it is placed.
        const float right = float(c.pan) / 127.0f, left = 1.0f - right;
        const int64_t start = int64_t(MusicSeconds(score, n.tick) * rate);
        if (n.channel == kDrums) {
            RenderDrum(mix, start, n.key, 0.5f * level, seed);
            continue;
        }
        const Family family = FamilyOf(c.program);
        if (!tables.count(family)) tables[family] = MakeTable(family);
        const Table& t = tables[family];
        // Key 69 is 440 Hz and twelve keys double the frequency.
        const float freq = 440.0f * std::pow(2.0f, (float(n.key) - 69.0f) / 12.0f);
        const float held = float(MusicSeconds(score, n.length));
        // The note sounds on past its written length while the release fades it out.
        const int64_t count = int64_t((held + t.release) * rate);
        const float amp = 0.22f * level * (family == Family::Bass ? 1.3f : 1.0f);
        float phase = 0;
        for (int64_t i = 0; i < count && start + i < frames; i++) {
            const float s = float(i) / rate;
            float env = std::min(1.0f, s / t.attack);
            if (t.decay > 0) env *= std::exp(-s / t.decay);
            if (s > held) env *= std::max(0.0f, 1.0f - (s - held) / t.release);
            // The vibrato swings 5.5 times a second and takes 0.3 seconds to reach its full depth,
            // so short notes stay nearly steady.
            const float vib = 1.0f + t.vibrato * std::sin(2 * 3.14159265f * 5.5f * s) * std::min(1.0f, s / 0.3f);
            phase += freq * vib / rate;
            // The phase counts periods; keeping just the fraction gives the place in the table and
            // avoids losing precision on long notes.
            phase -= std::floor(phase);
            const float v = amp * env * t.wave[size_t(phase * float(t.wave.size())) % t.wave.size()];
            mix[size_t(start + i) * 2] += v * std::sqrt(left);
            mix[size_t(start + i) * 2 + 1] += v * std::sqrt(right);
        }
    }
    // A little room: two short feedback echoes, so the band does not sound dry.
    for (int tap : {int(rate * 0.071f), int(rate * 0.113f)})
        for (size_t i = size_t(tap) * 2; i < mix.size(); i++) mix[i] += 0.22f * mix[i - size_t(tap) * 2];
    std::vector<int16_t> out(mix.size());
    // Summed notes and echoes can pass full scale, and without the clamp the conversion to 16 bits
    // would overflow.
    for (size_t i = 0; i < mix.size(); i++) out[i] = int16_t(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

// Works in place on interleaved stereo and gives tracks from either renderer the same peak. An odd
// last sample is dropped so that the rest forms whole frames.
void FinishMusicTrack(std::vector<int16_t>& frames) {
    if (frames.size() % 2) frames.pop_back();
    int top = 0;
    // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
    for (int16_t v : frames) top = std::max(top, std::abs(int(v)));
    // Brings the loudest sample to about 13762, which is 0.42 of full scale. A silent track gets
    // gain 0 rather than a division by zero.
    const double gain = top > 0 ? kMusicPeak * 32767.0 / top : 0.0;
    const size_t count = frames.size() / 2;
    // Lengths in frames: a hundredth of a second in and one and a half seconds out. The first and
    // the last frame become exactly zero, so the track starts and stops without a click; in a very
    // short track both fades apply at once.
    const size_t fadeIn = kMusicRate / 100, fadeOut = kMusicRate * 3 / 2;
    for (size_t i = 0; i < count; i++) {
        double g = gain;
        if (i < fadeIn) g *= double(i) / double(fadeIn);
        if (count - 1 - i < fadeOut) g *= double(count - 1 - i) / double(fadeOut);
        for (int c = 0; c < 2; c++) frames[i * 2 + c] = int16_t(std::lround(frames[i * 2 + c] * g));
    }
}

namespace {
// Appends to the output without clearing it; false means that the file could not be opened.
bool ReadWhole(const std::string& path, std::vector<uint8_t>* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// Starts fluidsynth rendering one MIDI file to raw little-endian 16-bit stereo; its pid, or -1.
pid_t StartFluidsynth(const std::string& midi, const std::string& raw) {
    // The renderer must run at the rate that the fades and the built-in synthesiser assume, since
    // a raw file carries no rate of its own.
    const std::string rate = std::to_string(kMusicRate);
    std::vector<std::string> args = {"fluidsynth", "-q",
                                     "-n",         "-i",
                                     "-R",         "1",
                                     "-C",         "0",
                                     "-g",         "0.5",
                                     "-r",         rate,
                                     "-o",         "synth.cpu-cores=1",
                                     "-o",         "synth.polyphony=256",
                                     "-T",         "raw",
                                     "-O",         "s16",
                                     "-E",         "little",
                                     "-F",         raw,
                                     kSoundFont,   midi};
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn call
    // returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is discarded; error messages of the child still appear in the build
    // log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // Looks the program up on the PATH and returns without waiting for it. The caller has to wait
    // for every pid it gets.
    const int rc = posix_spawnp(&pid, "fluidsynth", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool BuildMusic(BuildContext& context) {
    // The path is put together by plain joining, so outDir has to end in a slash for the .. to
    // lead to its parent.
    const std::string midiDir = context.outDir + "../music-midi/";
    // The result is not checked, since the directory may already exist; one that cannot be written
    // shows up when the first file is opened.
    mkdir(midiDir.c_str(), 0755);
    std::vector<MusicScore> scores;
    for (int i = 0; i < kMusicTrackCount; i++) {
        std::string error;
        scores.push_back(ComposeMusicTrack(i, &error));
        if (scores.back().name.empty()) {
            std::fprintf(stderr, "vk_databuild: music: %s\n", error.c_str());
            return false;
        }
        const std::vector<uint8_t> midi = EncodeMidiFile(scores.back());
        FILE* f = std::fopen((midiDir + scores.back().name + ".mid").c_str(), "wb");
        if (!f || std::fwrite(midi.data(), 1, midi.size(), f) != midi.size()) {
            if (f) std::fclose(f);
            std::fprintf(stderr, "vk_databuild: cannot write %s%s.mid\n", midiDir.c_str(), scores.back().name.c_str());
            return false;
        }
        std::fclose(f);
    }
    // All eight renders run at once; any failure sends every track to the builder's own synthesiser, so the
    // tracks always come from one renderer.
    const char* forced = std::getenv("VK_MUSIC_RENDERER");
    // The environment variable can only force the built-in synthesiser; with any other value the
    // choice depends on the sound font being readable.
    bool useFluid = !(forced && std::strcmp(forced, "builtin") == 0) && access(kSoundFont, R_OK) == 0;
    std::vector<pid_t> pids;
    if (useFluid)
        for (const MusicScore& s : scores) {
            // A raw file left by an earlier build must go first, or it could be taken for the
            // output of this one.
            std::remove((midiDir + s.name + ".raw").c_str());
            pids.push_back(StartFluidsynth(midiDir + s.name + ".mid", midiDir + s.name + ".raw"));
        }
    // Every child is waited for, even after one has failed, so none is still writing when the next
    // steps begin.
    for (pid_t pid : pids) {
        int status = 0;
        // The test for a negative pid has to come first: waitpid with -1 would wait for any child
        // and take the status of another render.
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            useFluid = false;
    }
    std::vector<std::vector<int16_t>> tracks;
    for (const MusicScore& s : scores) {
        std::vector<uint8_t> raw;
        // A raw file that is missing or holds less than one stereo frame counts as a failed
        // render, even if fluidsynth reported success.
        if (!useFluid || !ReadWhole(midiDir + s.name + ".raw", &raw) || raw.size() < 4) {
            useFluid = false;
            break;
        }
        // Four bytes make a frame; an incomplete frame at the end is left out, so 10 bytes give 2
        // frames, which is 4 samples.
        std::vector<int16_t> frames(raw.size() / 4 * 2);
        for (size_t i = 0; i < frames.size(); i++) frames[i] = int16_t(uint16_t(raw[2 * i] | raw[2 * i + 1] << 8));
        tracks.push_back(std::move(frames));
    }
    if (!useFluid) {
        if (forced && std::strcmp(forced, "builtin") == 0)
            std::printf(
                "vk_databuild: VK_MUSIC_RENDERER=builtin: the music is rendered by the builder's own "
                "synthesiser\n");
        else
            std::printf(
                "vk_databuild: fluidsynth or its sound font %s is missing or failed: the music is "
                "rendered by the builder's own synthesiser\n",
                kSoundFont);
        // Some tracks may have been read before one failed; they are discarded so that the two
        // renderers are not mixed.
        tracks.clear();
        for (const MusicScore& s : scores) tracks.push_back(RenderMusicBuiltin(s));
    }
    for (size_t i = 0; i < scores.size(); i++) {
        FinishMusicTrack(tracks[i]);
        std::vector<uint8_t> bytes(tracks[i].size() * 2);
        for (size_t k = 0; k < tracks[i].size(); k++) {
            // The bytes are stored low first by hand, so the file is the same whatever the byte
            // order of the building machine.
            bytes[2 * k] = uint8_t(uint16_t(tracks[i][k]) & 0xFF);
            bytes[2 * k + 1] = uint8_t(uint16_t(tracks[i][k]) >> 8);
        }
        if (!context.WriteFile("sound/" + scores[i].name + ".mus", bytes)) return false;
        // The raw file is removed once its track is stored, while the .mid file stays in its
        // directory.
        std::remove((midiDir + scores[i].name + ".raw").c_str());
    }
    std::printf("vk_databuild: %d music tracks rendered by %s\n", kMusicTrackCount,
                useFluid ? "fluidsynth" : "the builder's synthesiser");
    return true;
}
}  // namespace

VK_BUILD_STEP(music, 310, BuildMusic);
