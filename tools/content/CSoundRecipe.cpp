// Reading and mixing of sound effect recipes.
#include "tools/content/CSoundRecipe.h"

#include <sstream>

using namespace content;

// Resets rate, gain and tones. dEnd holds the end of the last tone read, which is the default
// start of the next.
bool CSoundRecipe::Parse(const std::string& strText, const std::string& strFile, std::string& strError)
{
    m_nRate = kDefaultRate;
    m_dGain = 0.8;
    m_tones.clear();
    std::istringstream in(strText);
    std::string strLine;
    int nLine = 0;
    double dEnd = 0;
    while (std::getline(in, strLine))
    {
        nLine++;
        // Unlike in a score, any '#' starts a comment here.
        size_t nHash = strLine.find('#');
        if (nHash != std::string::npos)
            strLine.erase(nHash);
        std::vector<std::string> words = SplitWords(strLine);
        if (words.empty())
            continue;
        auto Fail = [&](const std::string& strMessage) {
            strError = SourceError(strFile, nLine, strMessage);
            return false;
        };
        if (words[0] == "rate" || words[0] == "gain")
        {
            double v = 0;
            bool bRate = words[0] == "rate";
            if (words.size() != 2 || !ParseNumber(words[1], bRate ? kMinRate : 0, bRate ? kMaxRate : 4, v))
                return Fail(bRate ? "rate takes one number from 8000 to 48000" : "gain takes one number from 0 to 4");
            if (!m_tones.empty())
                return Fail(words[0] + " must come before the first tone");
            if (bRate)
                m_nRate = (int)v;
            else
                m_dGain = v;
            continue;
        }
        Tone tone;
        if (!ParseWave(words[0], tone.wave))
            return Fail("unknown word '" + words[0] + "' (rate, gain, sine, square, saw, triangle or noise)");
        // For example, lines with len=0.2 and then len=0.1 put the second tone at 0.2 s unless at=
        // says otherwise.
        tone.dStart = dEnd;
        bool bLen = false, bFreq = false;
        for (size_t i = 1; i < words.size(); ++i)
        {
            size_t nEq = words[i].find('=');
            if (nEq == std::string::npos)
                return Fail("expected key=value, found '" + words[i] + "'");
            std::string strKey = words[i].substr(0, nEq);
            std::string strValue = words[i].substr(nEq + 1);
            // Each key is bound to a Tone field and an inclusive range. A repeated key overwrites
            // the value given earlier.
            struct
            {
                const char* pszKey;
                double* pValue;
                double dMin, dMax;
            } keys[] = {{"at", &tone.dStart, 0, kMaxSeconds},    {"len", &tone.dLength, 0.001, kMaxSeconds},
                        {"freq", &tone.dFreq, 1, 20000},         {"to", &tone.dFreqEnd, 1, 20000},
                        {"vol", &tone.dVolume, 0, 1},            {"attack", &tone.dAttack, 0, kMaxSeconds},
                        {"release", &tone.dRelease, 0, kMaxSeconds}};
            bool bKnown = false;
            for (auto& k : keys)
            {
                if (strKey != k.pszKey)
                    continue;
                bKnown = true;
                if (!ParseNumber(strValue, k.dMin, k.dMax, *k.pValue))
                    return Fail(strKey + " must be a number from " + std::to_string(k.dMin).substr(0, 5) + " to " +
                                std::to_string(k.dMax).substr(0, 5) + ", found '" + strValue + "'");
            }
            if (!bKnown)
                return Fail("unknown key '" + strKey + "' (at, len, freq, to, vol, attack, release)");
            bLen |= strKey == "len";
            bFreq |= strKey == "freq";
        }
        // These checks run only after all keys, so order within the line does not matter.
        if (!bLen)
            return Fail("a tone needs len=<seconds>");
        if (!bFreq && tone.wave != Wave::Noise)
            return Fail("a tone needs freq=<Hz>");
        // A sweep must have its start frequency given on the same line.
        if (tone.dFreqEnd >= 0 && !bFreq)
            return Fail("a sweep (to=) needs freq=");
        // dEnd follows this tone even when at= moved it earlier, so the next default start comes
        // after this tone, not after the latest end.
        dEnd = tone.dStart + tone.dLength;
        if (dEnd > kMaxSeconds)
            return Fail("the sound would last longer than " + std::to_string((int)kMaxSeconds) + " seconds");
        m_tones.push_back(tone);
    }
    if (m_tones.empty())
    {
        strError = SourceError(strFile, nLine, "the recipe has no tone");
        return false;
    }
    return true;
}

// Seeds are index times 2654435761 modulo 2^32, so each noise tone gets a different stream and the
// same recipe renders the same samples every time.
std::vector<int16_t> CSoundRecipe::Render() const
{
    std::vector<float> samples;
    uint32_t nSeed = 1;
    for (const Tone& tone : m_tones)
        MixTone(samples, m_nRate, tone, nSeed++ * 2654435761u);
    return ToPcm16(samples, m_dGain);
}
