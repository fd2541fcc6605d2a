// Reading and rendering of music note lists.
#include "tools/content/CMusicScore.h"

#include <cmath>
#include <sstream>

using namespace content;

// Reads a letter, an optional '#' or 'b', and one octave digit. It forms the MIDI number (octave +
// 1) * 12 + semitone, then uses equal temperament from MIDI 69 = 440 Hz. For example, "C#3" gives
// 49 and 440 * 2^(-20/12), about 138.6 Hz.
bool CMusicScore::NoteFrequency(const std::string& strNote, double& dFreq)
{
    static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (strNote.size() < 2 || strNote[0] < 'A' || strNote[0] > 'G')
        return false;
    int n = kSemitones[strNote[0] - 'A'];
    size_t i = 1;
    if (strNote[i] == '#' || strNote[i] == 'b')
    {
        // A flat on C gives n = -1, so "Cb4" lands on MIDI 59, the B below C4.
        n += strNote[i] == '#' ? 1 : -1;
        i++;
    }
    // Exactly one character must remain, and it must be a digit from 0 to 8. So "C", "C10" and
    // "C#" all fail.
    if (i + 1 != strNote.size() || strNote[i] < '0' || strNote[i] > '8')
        return false;
    int nOctave = strNote[i] - '0';
    int nMidi = (nOctave + 1) * 12 + n;
    dFreq = 440.0 * pow(2.0, (nMidi - 69) / 12.0);
    return true;
}

// Resets every setting, voice and note first, so a second Parse starts from nothing. Lines are
// then read in order, and each must be a setting, a voice declaration or a note line for a
// declared voice.
bool CMusicScore::Parse(const std::string& strText, const std::string& strFile, std::string& strError)
{
    m_nRate = kDefaultRate;
    m_dGain = 0.7;
    m_dTempo = 120;
    m_voices.clear();
    m_notes.clear();
    std::istringstream in(strText);
    std::string strLine;
    int nLine = 0;
    while (std::getline(in, strLine))
    {
        nLine++;
        size_t nHash = strLine.find('#');
        // A sharp inside a note name is no comment: comments start a line or follow a blank.
        while (nHash != std::string::npos && nHash > 0 && strLine[nHash - 1] != ' ' && strLine[nHash - 1] != '\t')
            nHash = strLine.find('#', nHash + 1);
        if (nHash != std::string::npos)
            strLine.erase(nHash);
        std::vector<std::string> words = SplitWords(strLine);
        if (words.empty())
            continue;
        auto Fail = [&](const std::string& strMessage) {
            strError = SourceError(strFile, nLine, strMessage);
            return false;
        };
        const std::string& w = words[0];
        if (w == "tempo" || w == "rate" || w == "gain")
        {
            double v = 0;
            // The ranges are: tempo 20..400, rate from kMinRate to kMaxRate, and gain 0..4.
            double dMin = w == "tempo" ? 20 : w == "rate" ? kMinRate : 0;
            double dMax = w == "tempo" ? 400 : w == "rate" ? kMaxRate : 4;
            if (words.size() != 2 || !ParseNumber(words[1], dMin, dMax, v))
                return Fail(w + " takes one number from " + std::to_string((int)dMin) + " to " + std::to_string((int)dMax));
            // Parsed notes hold start times and lengths computed with the tempo in force when they
            // were read. For that reason settings must come before the first note.
            if (!m_notes.empty())
                return Fail(w + " must come before the first note");
            if (w == "tempo")
                m_dTempo = v;
            else if (w == "rate")
                m_nRate = (int)v;
            else
                m_dGain = v;
            continue;
        }
        if (w == "voice")
        {
            Voice voice;
            if (words.size() < 3)
                return Fail("voice takes a name and a wave");
            voice.strName = words[1];
            for (const Voice& other : m_voices)
                if (other.strName == voice.strName)
                    return Fail("voice '" + voice.strName + "' is declared twice");
            if (!ParseWave(words[2], voice.shape.wave))
                return Fail("unknown wave '" + words[2] + "'");
            voice.shape.dVolume = 0.5;
            voice.shape.dRelease = 0.03;
            for (size_t i = 3; i < words.size(); ++i)
            {
                size_t nEq = words[i].find('=');
                std::string strKey = words[i].substr(0, nEq);
                std::string strValue = nEq == std::string::npos ? "" : words[i].substr(nEq + 1);
                // A word without '=' gets an empty value, which ParseNumber rejects. A repeated
                // key keeps its last value.
                double* pValue = strKey == "vol" ? &voice.shape.dVolume
                                 : strKey == "attack" ? &voice.shape.dAttack
                                 : strKey == "release" ? &voice.shape.dRelease
                                                       : nullptr;
                if (!pValue)
                    return Fail("unknown voice key '" + words[i] + "' (vol, attack, release)");
                // vol is limited to 0..1, while attack and release allow 0..10 seconds.
                if (!ParseNumber(strValue, 0, strKey == "vol" ? 1 : 10, *pValue))
                    return Fail("bad value in '" + words[i] + "'");
            }
            m_voices.push_back(voice);
            continue;
        }
        Voice* pVoice = nullptr;
        // The first word names the voice. Names are unique, so at most one voice matches. A voice
        // named tempo, rate, gain or voice can be declared, but its note lines are read as those
        // words.
        for (Voice& v : m_voices)
            if (v.strName == w)
                pVoice = &v;
        if (!pVoice)
            return Fail("unknown voice or word '" + w + "' (declare voices with 'voice' first)");
        for (size_t i = 1; i < words.size(); ++i)
        {
            size_t nColon = words[i].find(':');
            double dBeats = 0;
            // Beats must be between 0.0625 and 64.
            if (nColon == std::string::npos || !ParseNumber(words[i].substr(nColon + 1), 0.0625, 64, dBeats))
                return Fail("expected <note>:<beats>, found '" + words[i] + "'");
            std::string strNote = words[i].substr(0, nColon);
            double dSecondsPerBeat = 60.0 / m_dTempo;
            // A rest only advances the voice's position and adds no tone.
            if (strNote != "R")
            {
                Tone tone = pVoice->shape;
                if (!NoteFrequency(strNote, tone.dFreq))
                    return Fail("'" + strNote + "' is no note (C4, F#3, Bb5 or R)");
                // At tempo 120 a beat is 0.5 s, so a note after 3 beats starts at 1.5 s.
                tone.dStart = pVoice->dBeats * dSecondsPerBeat;
                tone.dLength = dBeats * dSecondsPerBeat;
                m_notes.push_back(tone);
            }
            pVoice->dBeats += dBeats;
            // The limit is checked after every word, including rests.
            if (pVoice->dBeats * dSecondsPerBeat > kMaxSeconds)
                return Fail("the track would last longer than " + std::to_string((int)kMaxSeconds) + " seconds");
        }
    }
    // An empty score reports the last line read, which is 0 for empty text.
    if (m_notes.empty())
    {
        strError = SourceError(strFile, nLine, "the score has no note");
        return false;
    }
    return true;
}

// Sizes the buffer from the longest voice, so trailing rests are kept as silence. Every tone is
// then mixed with seed 1 before gain and conversion.
std::vector<int16_t> CMusicScore::Render() const
{
    std::vector<float> samples;
    double dEnd = 0;
    for (const Voice& v : m_voices)
        dEnd = std::max(dEnd, v.dBeats * 60.0 / m_dTempo);
    samples.resize((size_t)llround(dEnd * m_nRate), 0.0f);
    for (const Tone& tone : m_notes)
        MixTone(samples, m_nRate, tone, 1);
    // MixTone rounds start and length separately and can grow the buffer; this cuts it back to the
    // voices' length.
    samples.resize((size_t)llround(dEnd * m_nRate));  // rests at the end stay, notes never pass it
    return ToPcm16(samples, m_dGain);
}
