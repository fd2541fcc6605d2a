// A sound effect recipe of our own: text lines turned into one channel of 16-bit samples.
//   rate 22050                 samples per second (8000..48000; default 22050)
//   gain 0.8                   scale of the mixed result (0..4; default 0.8)
//   <wave> key=value ...       one tone: wave is sine, square, saw, triangle or noise;
//       len=<s>  (required)    freq=<Hz> (required but for noise: its low-pass corner)
//       to=<Hz>  sweep end     vol=0..1  attack=<s>  release=<s>
//       at=<s>   start; by default the end of the tone before, so lines make a sequence
// Blank lines and text after '#' are ignored. Build-time tool code; single-threaded.
#pragma once

#include "tools/content/ContentSynth.h"

#include <cstdint>
#include <string>
#include <vector>

class CSoundRecipe
{
public:
    // Reads the recipe; false with "file:line: message" in strError for any bad line or a
    // recipe without tones.
    bool Parse(const std::string& strText, const std::string& strFile, std::string& strError);
    // The mixed samples (valid after a good Parse).
    std::vector<int16_t> Render() const;
    int GetRate() const { return m_nRate; }

private:
    int m_nRate = content::kDefaultRate;
    double m_dGain = 0.8;
    std::vector<content::Tone> m_tones;
};
