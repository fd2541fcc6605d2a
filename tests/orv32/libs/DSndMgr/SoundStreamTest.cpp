// Ring streams of WAV items in a REZ archive: what the mixer plays across many refills,
// running dry into silence and stopping, looping ranges, and the WAV header walk.
#include "orv32/libs/DSndMgr/CDirectSoundMgrEffect.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgrStreamRez.h"
#include "platform/WinClock.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "tests/orv32/libs/DSndMgr/SoundTestSupport.h"
#include "tools/rezpack/CRezWriter.h"

#include <algorithm>

namespace
{
class TestClock : public CClockSource
{
public:
    DWORD GetMilliseconds() override { return m_dwNow; }
    DWORD m_dwNow = 5000;
};

// A ramp that never repeats within the lengths used here, so order and gaps show.
std::vector<int16_t> Ramp(size_t n)
{
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = (int16_t)((i * 7) % 20000 + 1);
    return v;
}

class SoundStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetClockSource(&m_clock);
        IDirectSound::SetPulledOutput(kTestRate);
        ASSERT_TRUE(m_mgr.Init(nullptr, DSSCL_NORMAL));
    }
    void TearDown() override
    {
        m_mgr.Shutdown();
        IDirectSound::SetPulledOutput(0);
        SetClockSource(nullptr);
    }

    // Packs the items into an archive held in memory; returns the first one.
    CRezItm* Archive(const std::vector<std::pair<const char*, std::vector<BYTE>>>& items)
    {
        CRezWriter writer;
        for (const auto& item : items)
            EXPECT_TRUE(writer.AddFile("SND", item.first, item.second.data(), item.second.size()));
        std::string strError;
        EXPECT_TRUE(writer.Write(m_archive, strError)) << strError;
        EXPECT_EQ(1, m_rez.OpenFromMemory(m_archive.data(), (DWORD)m_archive.size()));
        return m_rez.GetItemFromPath((std::string("SND\\") + items[0].first).c_str());
    }
    CRezItm* WavItem(const std::vector<int16_t>& samples)
    {
        WAVEFORMATEX f = PcmFormat(1, kTestRate, 16);
        return Archive({{"MUSIC.WAV", WavImage({{"fmt ", FmtBody(f)}, {"data", Pcm16(samples)}})}});
    }

    // Plays nFrames and moves the clock past the refill interval; the left channel.
    std::vector<int16_t> PlayAndTick(DWORD nFrames)
    {
        std::vector<int16_t> out(nFrames * 2);
        m_mgr.GetDevice()->GetMixer()->Render(out.data(), nFrames);
        m_clock.m_dwNow += kStreamTickMs + 1;
        m_mgr.UpdateStreams((DWORD)-1);
        std::vector<int16_t> left;
        for (size_t i = 0; i < out.size(); i += 2)
            left.push_back(out[i]);
        return left;
    }

    // The ring's bytes as they stand.
    static std::vector<BYTE> RingBytes(CDirectSoundBuffer* pRing)
    {
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD s1 = 0, s2 = 0;
        EXPECT_TRUE(pRing->Lock(0, pRing->GetSize(), &p1, &s1, &p2, &s2, 0));
        std::vector<BYTE> bytes((BYTE*)p1, (BYTE*)p1 + s1);
        pRing->Unlock(p1, s1, p2, s2);
        return bytes;
    }

    TestClock m_clock;
    CDirectSoundMgrStreamRez m_mgr;
    CRezMgr m_rez;
    std::vector<BYTE> m_archive;
};
} // namespace

TEST_F(SoundStream, LoopingStreamPlaysTheItemInOrderAcrossManyRefills)
{
    // 3000 samples through a ring of 1024: every pass wraps the ring and the source at
    // different places.
    std::vector<int16_t> source = Ramp(3000);
    CRezItm* pItem = WavItem(source);
    ASSERT_NE(pItem, nullptr);
    CDirectSoundBufferStreamRez* pStream = m_mgr.CreateStreamFromFile(pItem, 2048, 512, DSB_STREAM_FLAGS, FALSE, FALSE);
    ASSERT_NE(pStream, nullptr);
    ASSERT_TRUE(pStream->PlayWith(100, 0, 0, TRUE));

    std::vector<int16_t> played;
    for (int i = 0; i < 40; i++)
    {
        std::vector<int16_t> chunk = PlayAndTick(300);
        played.insert(played.end(), chunk.begin(), chunk.end());
    }
    for (size_t i = 0; i < played.size(); i++)
        ASSERT_EQ(played[i], source[i % source.size()]) << "frame " << i;
    EXPECT_TRUE(pStream->GetStream()->IsPlaying());
}

TEST_F(SoundStream, ASourceThatRunsDryPadsWithSilenceThenStopsAndIsRetired)
{
    // 10000 bytes through a ring of 4096 refilled by at least 1024.
    std::vector<int16_t> source = Ramp(5000);
    CRezItm* pItem = WavItem(source);
    for (BOOL bRewind : {FALSE, TRUE})
    {
        SCOPED_TRACE(bRewind ? "rewind at end" : "delete at end");
        CDirectSoundBufferStreamRez* pStream =
            bRewind ? m_mgr.CreateStreamFromFile(pItem, 4096, 1024, DSB_STREAM_FLAGS, TRUE, FALSE)
                    : m_mgr.PlayStreamFromFile(pItem, 4096, 1024, DSB_STREAM_FLAGS);
        ASSERT_NE(pStream, nullptr);
        if (bRewind)
            ASSERT_TRUE(pStream->PlayWith(100, 0, 0, FALSE));
        else
            ASSERT_TRUE(pStream->FadeVolume(100, 60000, FALSE)); // must go with the stream

        std::vector<int16_t> played;
        for (int i = 0; i < 40 && m_mgr.GetFirstStream() && m_mgr.GetFirstStream()->IsPlaying(); i++)
        {
            std::vector<int16_t> chunk = PlayAndTick(512);
            played.insert(played.end(), chunk.begin(), chunk.end());
        }
        // Every sample played, then silence until a whole ring of it had been written.
        ASSERT_GE(played.size(), source.size());
        EXPECT_LE(played.size(), source.size() + 2048);
        for (size_t i = 0; i < played.size(); i++)
            ASSERT_EQ(played[i], i < source.size() ? source[i] : 0) << "frame " << i;

        if (bRewind)
        {
            ASSERT_EQ(m_mgr.GetFirstStream(), pStream);
            EXPECT_FALSE(pStream->IsPlaying());
            std::vector<BYTE> ring = RingBytes(pStream);
            std::vector<BYTE> start = Pcm16(std::vector<int16_t>(source.begin(), source.begin() + 2048));
            EXPECT_EQ(ring, start);
            m_mgr.DeleteStreamBuffer(pStream);
        }
        else
        {
            EXPECT_EQ(m_mgr.GetFirstStream(), nullptr);
            EXPECT_FALSE(m_mgr.UpdateEffects(m_clock.m_dwNow + 1)); // the fade went too
        }
    }
}

// The audio thread mixes the ring under the mixer's lock, so every change of the ring's
// bytes must happen while that lock is held: the watch compares the ring at each lock with
// what it held at the previous unlock. A play position that has come round to the write
// cursor makes the tick refill the whole ring, the bytes at the play position included.
TEST_F(SoundStream, RefillsChangeTheRingOnlyUnderTheMixersLock)
{
    struct RingWatch
    {
        const BYTE* pRing = nullptr;
        size_t nBytes = 0;
        std::vector<BYTE> atUnlock;
        int nLocks = 0;
        int nChangesOutside = 0;
        void Check()
        {
            if (!std::equal(atUnlock.begin(), atUnlock.end(), pRing))
                ++nChangesOutside;
        }
    } watch;
    std::vector<int16_t> source = Ramp(3000);
    CRezItm* pItem = WavItem(source);
    CDirectSoundBufferStreamRez* pStream = m_mgr.CreateStreamFromFile(pItem, 2048, 512, DSB_STREAM_FLAGS, FALSE, FALSE);
    ASSERT_NE(pStream, nullptr);
    watch.pRing = pStream->GetDeviceBuffer()->GetSamples()->m_pBytes;
    watch.nBytes = 2048;
    watch.atUnlock.assign(watch.pRing, watch.pRing + watch.nBytes);
    CSoundMixer* pMixer = m_mgr.GetDevice()->GetMixer();
    pMixer->SetLockProcs(
        [](void* p) {
            RingWatch* w = (RingWatch*)p;
            w->Check();
            ++w->nLocks;
        },
        [](void* p) {
            RingWatch* w = (RingWatch*)p;
            w->atUnlock.assign(w->pRing, w->pRing + w->nBytes);
        },
        &watch);
    ASSERT_TRUE(pStream->PlayWith(100, 0, 0, TRUE));

    // 1024 frames: the whole ring played, the play position back at the cursor.
    std::vector<int16_t> first = PlayAndTick(1024);
    watch.Check();
    pMixer->SetLockProcs(nullptr, nullptr, nullptr);
    EXPECT_GT(watch.nLocks, 0);
    EXPECT_EQ(0, watch.nChangesOutside);
    // The refill is the next 1024 samples of the source.
    EXPECT_EQ(std::vector<int16_t>(source.begin(), source.begin() + 1024), first);
    EXPECT_EQ(Pcm16(std::vector<int16_t>(source.begin() + 1024, source.begin() + 2048)), RingBytes(pStream));
}

TEST_F(SoundStream, RangesFillTheRingLoopingOrPaddedWithSilence)
{
    const char* pszText = "ABCDEFGHIJ";
    CRezItm* pItem = Archive({{"TEXT.BIN", std::vector<BYTE>(pszText, pszText + 10)}});
    ASSERT_NE(pItem, nullptr);
    WAVEFORMATEX f8 = PcmFormat(1, kTestRate, 8);
    const std::string silence(1, (char)128);
    const struct {
        const char* name;
        DWORD start, length;
        BOOL loop;
        std::string ring;
    } cases[] = {
        {"loop shorter than the ring", 2, 3, TRUE, "CDECDECD"},
        {"empty loop", 4, 0, TRUE, std::string(8, (char)128)},
        {"no loop", 2, 3, FALSE, "CDE" + std::string(5, (char)128)},
        {"range past the item's end", 8, 10, TRUE, "IJIJIJIJ"},
        {"range beyond the item", 20, 5, TRUE, std::string(8, (char)128)},
        {"range longer than the ring", 0, 10, FALSE, "ABCDEFGH"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDirectSoundMgrStreamForRez stream;
        ASSERT_TRUE(stream.OpenRez(pItem, c.start, c.length, &m_mgr, &f8, 8, 4, nullptr, c.loop));
        std::vector<BYTE> ring = RingBytes(stream.GetBuffer());
        EXPECT_EQ(std::string(ring.begin(), ring.end()), c.ring);
        stream.Close(TRUE);
    }

    // A read that crosses the end of a looping range keeps the bytes before the loop.
    CDirectSoundMgrStreamForRez stream;
    ASSERT_TRUE(stream.OpenRez(pItem, 0, 10, &m_mgr, &f8, 8, 4, nullptr, TRUE)); // read up to "H"
    BYTE buf[6];
    DWORD dwGot = 0;
    stream.ReadLooped(buf, sizeof(buf), &dwGot);
    EXPECT_EQ(dwGot, 6u);
    EXPECT_EQ(std::string(buf, buf + 6), "IJABCD");
}

TEST_F(SoundStream, WavHeaderWalk)
{
    WAVEFORMATEX f = PcmFormat(2, 22050, 16);
    std::vector<BYTE> data(6, 7);
    std::vector<BYTE> fmt18 = FmtBody(f);
    fmt18.push_back(0);
    fmt18.push_back(0);
    std::vector<BYTE> cut = WavImage({{"fmt ", FmtBody(f)}, {"data", data}});
    cut.resize(cut.size() - 2); // the data chunk says 6 bytes, 4 are there
    const struct {
        const char* name;
        std::vector<BYTE> image;
        BOOL ok;
        DWORD offset, bytes;
    } cases[] = {
        {"fmt then data", WavImage({{"fmt ", FmtBody(f)}, {"data", data}}), TRUE, 44, 6},
        {"data before fmt", WavImage({{"data", data}, {"fmt ", FmtBody(f)}}), TRUE, 20, 6},
        {"18-byte fmt and an odd chunk", WavImage({{"fmt ", fmt18}, {"LIST", {1, 2, 3}}, {"data", data}}), TRUE, 58, 6},
        {"data cut short", cut, TRUE, 44, 4},
        {"no data", WavImage({{"fmt ", FmtBody(f)}}), FALSE, 0, 0},
        {"not RIFF", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, FALSE, 0, 0},
        {"too short", {'R', 'I', 'F', 'F'}, FALSE, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRezMgr rez;
        CRezWriter writer;
        ASSERT_TRUE(writer.AddFile("SND", "A.WAV", c.image.data(), c.image.size()));
        std::vector<BYTE> archive;
        std::string strError;
        ASSERT_TRUE(writer.Write(archive, strError));
        ASSERT_EQ(1, rez.OpenFromMemory(archive.data(), (DWORD)archive.size()));
        WAVEFORMATEX got;
        memset(&got, 0xCC, sizeof(got));
        DWORD dwOffset = 0, dwBytes = 0;
        ASSERT_EQ(m_mgr.ParseWavHeader(rez.GetItemFromPath("SND\\A.WAV"), &got, &dwOffset, &dwBytes), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(memcmp(&got, &f, WAVEFORMAT_PCM_BYTES), 0);
        EXPECT_EQ(got.cbSize, 0);
        EXPECT_EQ(dwOffset, c.offset);
        EXPECT_EQ(dwBytes, c.bytes);
    }
}

TEST_F(SoundStream, SetSourceItemRestartsOnAnotherWavItem)
{
    WAVEFORMATEX f = PcmFormat(1, kTestRate, 16);
    std::vector<int16_t> first = Ramp(3000), second(3000);
    for (size_t i = 0; i < second.size(); i++)
        second[i] = (int16_t)-first[i];
    CRezItm* pFirst = Archive({{"A.WAV", WavImage({{"fmt ", FmtBody(f)}, {"data", Pcm16(first)}})},
                               {"B.WAV", WavImage({{"fmt ", FmtBody(f)}, {"data", Pcm16(second)}})},
                               {"C.BIN", {1, 2, 3}}});
    CDirectSoundBufferStreamRez* pStream = m_mgr.CreateStreamFromFile(pFirst, 2048, 512, DSB_STREAM_FLAGS, FALSE, FALSE);
    ASSERT_NE(pStream, nullptr);
    EXPECT_EQ(RingBytes(pStream), Pcm16(std::vector<int16_t>(first.begin(), first.begin() + 1024)));

    EXPECT_TRUE(pStream->SetSourceItem(m_rez.GetItemFromPath("SND\\B.WAV")));
    EXPECT_EQ(RingBytes(pStream), Pcm16(std::vector<int16_t>(second.begin(), second.begin() + 1024)));
    EXPECT_FALSE(pStream->SetSourceItem(m_rez.GetItemFromPath("SND\\C.BIN")));
    EXPECT_FALSE(pStream->SetSourceItem(nullptr));
}
