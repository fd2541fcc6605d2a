// Mixing 32 looping 16-bit voices (mono and stereo, rates from 8 to 48 kHz, assorted
// volumes and pans) into one second of 44.1 kHz stereo through the sound manager's mixer,
// beside SDL_MixAudioFormat of the same voices already converted to the output rate and
// format. After the run: our share of one core for real-time playback, and our time as a
// ratio of SDL's (below 1 is faster). Needs no audio device.
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "orv32/libs/DSndMgr/CSoundMixer.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"

#include "BenchTimes.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
const int kVoices = 32;
const int kOutputRate = 44100;
const int kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 22050};

struct Voice
{
    int nRate;
    int nChannels;
    int nVolume; // percent
    int nPan;
    std::vector<int16_t> samples; // one second, interleaved
};

std::vector<Voice> MakeVoices()
{
    std::vector<Voice> voices;
    uint32_t seed = 2024;
    for (int i = 0; i < kVoices; ++i)
    {
        Voice v;
        v.nRate = kRates[i % 8];
        v.nChannels = 1 + (i / 8) % 2;
        v.nVolume = 40 + (i * 7) % 61;
        v.nPan = ((i * 37) % 201) - 100;
        v.samples.resize((size_t)v.nRate * v.nChannels);
        for (int16_t& s : v.samples)
        {
            seed = seed * 1103515245u + 12345u;
            s = (int16_t)((seed >> 16) & 0x1FFF) - 0x1000; // quiet enough that 32 rarely clip
        }
        voices.push_back(std::move(v));
    }
    return voices;
}

void BM_Mix32Voices_Ours(benchmark::State& state)
{
    std::vector<Voice> voices = MakeVoices();
    IDirectSound::SetPulledOutput(kOutputRate);
    CDirectSoundMgr mgr;
    if (!mgr.Init(nullptr, DSSCL_NORMAL, 0))
    {
        state.SkipWithError("no sound manager");
        return;
    }
    for (const Voice& v : voices)
    {
        WAVEFORMATEX f;
        memset(&f, 0, sizeof(f));
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = (WORD)v.nChannels;
        f.nSamplesPerSec = (DWORD)v.nRate;
        f.wBitsPerSample = 16;
        f.nBlockAlign = (WORD)(2 * v.nChannels);
        f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
        CDirectSoundBuffer* pSound = mgr.CreateBufferFromPcm(&f, (const BYTE*)v.samples.data(),
                                                             (DWORD)(v.samples.size() * 2), DSB_SOUND_FLAGS, 0);
        if (!pSound || !pSound->Play(v.nVolume, v.nPan, 0, TRUE))
        {
            state.SkipWithError("a voice did not start");
            return;
        }
    }
    std::vector<int16_t> out((size_t)kOutputRate * 2);
    CSoundMixer* pMixer = mgr.GetDevice()->GetMixer();
    for (auto _ : state)
    {
        pMixer->Render(out.data(), kOutputRate);
        benchmark::ClobberMemory();
    }
    mgr.Shutdown();
    IDirectSound::SetPulledOutput(0);
}

void BM_Mix32Voices_SDL(benchmark::State& state)
{
    std::vector<Voice> voices = MakeVoices();
    std::vector<std::vector<int16_t>> converted;
    std::vector<int> volumes;
    for (const Voice& v : voices)
    {
        SDL_AudioStream* pStream =
            SDL_NewAudioStream(AUDIO_S16SYS, (Uint8)v.nChannels, v.nRate, AUDIO_S16SYS, 2, kOutputRate);
        if (!pStream)
        {
            state.SkipWithError("no SDL audio stream");
            return;
        }
        SDL_AudioStreamPut(pStream, v.samples.data(), (int)(v.samples.size() * 2));
        SDL_AudioStreamFlush(pStream);
        std::vector<int16_t> pcm((size_t)kOutputRate * 2, 0);
        SDL_AudioStreamGet(pStream, pcm.data(), (int)(pcm.size() * 2));
        SDL_FreeAudioStream(pStream);
        converted.push_back(std::move(pcm));
        volumes.push_back(SDL_MIX_MAXVOLUME * v.nVolume / 100);
    }
    std::vector<int16_t> out((size_t)kOutputRate * 2);
    for (auto _ : state)
    {
        memset(out.data(), 0, out.size() * 2);
        for (size_t i = 0; i < converted.size(); ++i)
            SDL_MixAudioFormat((Uint8*)out.data(), (const Uint8*)converted[i].data(), AUDIO_S16SYS,
                               (Uint32)(out.size() * 2), volumes[i]);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Mix32Voices_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32Voices_SDL)->Unit(benchmark::kMillisecond);

// The share of one core that mixing takes, and our mixing time over SDL's.
void PrintSummary(const bench::TimeReporter& reporter)
{
    auto ours = reporter.Times().find("BM_Mix32Voices_Ours");
    if (ours == reporter.Times().end())
        return;
    // One iteration mixes one second of sound.
    printf("share of one core for 32 voices: %.3f %%\n", ours->second * 100.0);
    double sdl = reporter.Time("BM_Mix32Voices_SDL");
    if (sdl > 0)
        printf("ratio Mix32Voices ours / SDL = %.2f\n", ours->second / sdl);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::RunAndReport(argc, argv, PrintSummary);
}
