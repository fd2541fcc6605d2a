// A music note list of our own, rendered to one channel of 16-bit samples.
//   tempo 100                          beats per minute (20..400; default 120)
//   rate 22050, gain 0.7               as in sound recipes
//   voice <name> <wave> [vol=] [attack=] [release=]   declares a voice before its notes
//   <name> <note>:<beats> ...          appends notes to the voice: C4, F#3, Bb5 (octaves 0..8)
//                                      or R for a rest; beats a number above 0
// Voices play together from the start; the track lasts as long as the longest voice.
// Build-time tool code; single-threaded.
#pragma once

#include "tools/content/ContentSynth.h"

#include <cstdint>
#include <string>
#include <vector>

class CMusicScore
{
public:
    // False with "file:line: message" in strError for a bad line or a score without notes.
    bool Parse(const std::string& strText, const std::string& strFile, std::string& strError);
    std::vector<int16_t> Render() const;
    int GetRate() const { return m_nRate; }

    // The frequency of a note name such as "A4" (440 Hz) or "C#3"; false when it is none.
    static bool NoteFrequency(const std::string& strNote, double& dFreq);

private:
    struct Voice
    {
        std::string strName;
        content::Tone shape;  // wave, volume and envelope of every note
        double dBeats = 0;    // where the next note starts
    };
    int m_nRate = content::kDefaultRate;
    double m_dGain = 0.7;
    double m_dTempo = 120;
    std::vector<Voice> m_voices;
    std::vector<content::Tone> m_notes;
};
