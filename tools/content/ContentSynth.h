// Shared pieces of the sound tools: the waveforms, one tone with its envelope and sweep mixed
// into a sample buffer, and the "file:line: message" error of every source reader.
// Build-time tool code; single-threaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
// Sample rates a source may ask for, and the default.
const int kMinRate = 8000;
const int kMaxRate = 48000;
const int kDefaultRate = 22050;
// The longest sound or track a source may describe, in seconds.
const double kMaxSeconds = 120.0;

enum class Wave
{
    Sine,
    Square,
    Saw,
    Triangle,
    Noise
};

// False for a name that is no wave.
bool ParseWave(const std::string& strName, Wave& wave);

struct Tone
{
    Wave wave = Wave::Sine;
    double dStart = 0;      // seconds
    double dLength = 0;     // seconds, above 0
    double dFreq = 0;       // Hz at the start (noise: low-pass corner, 0 = none)
    double dFreqEnd = -1;   // Hz at the end (a sweep); below 0 = no sweep
    double dVolume = 1;     // 0..1
    double dAttack = 0.002; // seconds of rise
    double dRelease = 0.01; // seconds of fall at the end
};

// Adds the tone into the buffer (float samples, one channel), growing it as needed.
// dSeed chooses the noise; the same inputs always give the same samples.
void MixTone(std::vector<float>& samples, int nRate, const Tone& tone, uint32_t nSeed);

// Scales by dGain and converts to signed 16-bit samples, clipping at full scale.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples, double dGain);

// Reading helpers of the text sources: numbers with their range, blank-separated words.
bool ParseNumber(const std::string& strText, double dMin, double dMax, double& dValue);
std::vector<std::string> SplitWords(const std::string& strLine);
// "file:line: message"
std::string SourceError(const std::string& strFile, int nLine, const std::string& strMessage);
} // namespace content
