// Waveforms, envelopes and sweeps of the sound tools.
#include "tools/content/ContentSynth.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace content
{
namespace
{
const double kTwoPi = 6.283185307179586;
} // namespace

// Matches lowercase names exactly; any other spelling returns false and leaves wave unchanged.
bool ParseWave(const std::string& strName, Wave& wave)
{
    static const struct
    {
        const char* pszName;
        Wave wave;
    } kWaves[] = {{"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw},
                  {"triangle", Wave::Triangle}, {"noise", Wave::Noise}};
    for (const auto& w : kWaves)
        if (strName == w.pszName)
        {
            wave = w.wave;
            return true;
        }
    return false;
}

// Adds one tone into samples, growing the buffer when needed. Start and length are rounded to
// samples: 0.1 s at 22050 gives 2205 samples.
void MixTone(std::vector<float>& samples, int nRate, const Tone& tone, uint32_t nSeed)
{
    size_t nFirst = (size_t)llround(tone.dStart * nRate);
    size_t nCount = (size_t)llround(tone.dLength * nRate);
    if (nCount == 0)
        return;
    if (samples.size() < nFirst + nCount)
        samples.resize(nFirst + nCount, 0.0f);
    // Attack and release are each capped at half the tone, so the two ramps can only meet in the
    // middle.
    double dAttack = std::min(tone.dAttack, tone.dLength / 2);
    double dRelease = std::min(tone.dRelease, tone.dLength / 2);
    double dPhase = 0;
    double dLow = 0;
    // The xorshift state must be nonzero, so a zero seed is replaced.
    uint32_t nState = nSeed ? nSeed : 0x9E3779B9u;
    // One-pole low-pass coefficient of filtered noise.
    double dAlpha = 1;
    if (tone.wave == Wave::Noise && tone.dFreq > 0)
        dAlpha = 1 - exp(-kTwoPi * tone.dFreq / nRate);
    for (size_t i = 0; i < nCount; ++i)
    {
        double t = (double)i / nRate;
        double dFrac = (double)i / nCount;
        // An exponential sweep: from 200 to 800 Hz, halfway gives 200 * 4^0.5 = 400 Hz.
        double dFreq = tone.dFreqEnd >= 0 ? tone.dFreq * pow(tone.dFreqEnd / tone.dFreq, dFrac) : tone.dFreq;
        double v = 0;
        switch (tone.wave)
        {
        case Wave::Sine:
            v = sin(kTwoPi * dPhase);
            break;
        case Wave::Square:
            // The square wave peaks at 0.7 and the saw at 0.8, while sine and triangle reach 1.
            v = dPhase < 0.5 ? 0.7 : -0.7;
            break;
        case Wave::Saw:
            v = 0.8 * (2 * dPhase - 1);
            break;
        case Wave::Triangle:
            v = dPhase < 0.5 ? 4 * dPhase - 1 : 3 - 4 * dPhase;
            break;
        case Wave::Noise:
            nState ^= nState << 13;
            nState ^= nState >> 17;
            nState ^= nState << 5;
            // Dividing by 2^31 and subtracting 1 maps the 32-bit state onto -1..1 before the
            // low-pass.
            dLow += dAlpha * ((double)nState / 2147483648.0 - 1 - dLow);
            v = dLow;
            break;
        }
        if (tone.wave != Wave::Noise)
        {
            dPhase += dFreq / nRate;
            // Keeps the phase within 0..1, one cycle of each waveform.
            dPhase -= floor(dPhase);
        }
        double dEnv = 1;
        if (dAttack > 0 && t < dAttack)
            dEnv = t / dAttack;
        double dLeft = tone.dLength - t;
        // The envelope is the lower of the attack ramp and the release ramp.
        if (dRelease > 0 && dLeft < dRelease)
            dEnv = std::min(dEnv, dLeft / dRelease);
        samples[nFirst + i] += (float)(v * dEnv * tone.dVolume);
    }
}

// Scales by gain, clips to -1..1, and rounds to the nearest of -32767..32767.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples, double dGain)
{
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        double v = samples[i] * dGain;
        if (v > 1)
            v = 1;
        if (v < -1)
            v = -1;
        pcm[i] = (int16_t)lrint(v * 32767);
    }
    return pcm;
}

bool ParseNumber(const std::string& strText, double dMin, double dMax, double& dValue)
{
    if (strText.empty())
        return false;
    char* pEnd = nullptr;
    errno = 0;
    double v = strtod(strText.c_str(), &pEnd);
    // The whole text must be a finite number within the inclusive range, so "1x" fails. On failure
    // dValue keeps its old value.
    if (errno || *pEnd || !std::isfinite(v) || v < dMin || v > dMax)
        return false;
    dValue = v;
    return true;
}

std::vector<std::string> SplitWords(const std::string& strLine)
{
    std::vector<std::string> words;
    std::istringstream in(strLine);
    std::string w;
    // Splits on any run of whitespace; a blank line gives no words.
    while (in >> w)
        words.push_back(w);
    return words;
}

std::string SourceError(const std::string& strFile, int nLine, const std::string& strMessage)
{
    return strFile + ":" + std::to_string(nLine) + ": " + strMessage;
}
} // namespace content
