/*
 * Turns a text description of an animation into the bytes of an ANI item. ParseDescription reads
 * it line by line into a Program and hands each frame's words to ParseFrame, which maps command
 * words through the word tables and range-checks numbers. Write then lays out eight little-endian
 * 32-bit header words, the name's bytes, and for each frame ten 16-bit words. A frame that lists
 * sounds also gets its zero-terminated sound text after those words. CompileFile reads the
 * description file whole, runs both steps and writes the result.
 */
#include "tools/aniwriter/CAniWriter.h"

#include "orv32/AniFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace
{
// One entry of a word table. Each table ends with an entry whose pszWord is null, and that entry
// stops the lookup.
struct Word
{
    const char* pszWord;
    int nValue;
};

const Word kImageWords[] = {{"none", ANI_IMAGE_NONE},   {"next", ANI_IMAGE_NEXT},       {"prev", ANI_IMAGE_PREV},
                            {"set", ANI_IMAGE_SET},     {"first", ANI_IMAGE_FIRST},     {"last", ANI_IMAGE_LAST},
                            {"advance", ANI_IMAGE_ADVANCE}, {"rewind", ANI_IMAGE_REWIND}, {nullptr, 0}};
const Word kFlowWords[] = {{"next", ANI_FLOW_NEXT},
                           {"if-frame", ANI_FLOW_IF_FRAME},
                           {"if-first", ANI_FLOW_IF_FIRST},
                           {"if-last", ANI_FLOW_IF_LAST},
                           {"if-second", ANI_FLOW_IF_SECOND},
                           {"if-before-last", ANI_FLOW_IF_BEFORE_LAST},
                           {"repeat", ANI_FLOW_REPEAT},
                           {"goto1", ANI_FLOW_GOTO_1},
                           {"restart", ANI_FLOW_RESTART},
                           {"stop", ANI_FLOW_STOP},
                           {nullptr, 0}};
const Word kPosWords[] = {{"none", ANI_POS_NONE},
                          {"offset", ANI_POS_OFFSET},
                          {"move", ANI_POS_MOVE},
                          {"place", ANI_POS_PLACE},
                          {nullptr, 0}};

const long kI16Min = -32768;
const long kI16Max = 32767;
const long kU16Max = 65535;

// Base 0 lets strtol take decimal, 0x hexadecimal and also leading-zero octal, so "010" reads as
// 8. strtol skips leading spaces, but any trailing character leaves *pEnd non-zero and fails the
// check. The empty check is needed because strtol reads nothing from "" yet leaves pEnd on its
// terminator, which would pass as 0. errno is cleared so that only this call's overflow counts.
bool ParseNumber(const std::string& str, long nMin, long nMax, long& nOut)
{
    if (str.empty())
        return false;
    errno = 0;
    char* pEnd = nullptr;
    long n = strtol(str.c_str(), &pEnd, 0);
    if (errno != 0 || *pEnd != '\0' || n < nMin || n > nMax)
        return false;
    nOut = n;
    return true;
}

// A command by word or by number (any signed 16-bit value).
bool ParseCommand(const std::string& str, const Word* pWords, int& nOut)
{
    // Words are tried before numbers. "set" gives ANI_IMAGE_SET, while "-3" misses every word and
    // is read as -3. Any number outside -32768..32767 fails.
    for (const Word* p = pWords; p->pszWord; ++p)
    {
        if (str == p->pszWord)
        {
            nOut = p->nValue;
            return true;
        }
    }
    long n;
    if (!ParseNumber(str, kI16Min, kI16Max, n))
        return false;
    nOut = (int)n;
    return true;
}

// A name byte of a sound text: anything else separates names.
bool IsSoundNameByte(unsigned char c)
{
    // Accepts bytes 34 to 127; space, '!', control bytes and bytes above 127 are refused.
    return c > 33 && c < 128;
}

void PutU16(std::vector<BYTE>& out, unsigned v)
{
    // Stores the low byte first, so 0x1234 becomes 0x34 then 0x12.
    out.push_back((BYTE)(v & 0xFF));
    out.push_back((BYTE)((v >> 8) & 0xFF));
}

void PutU32(std::vector<BYTE>& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((BYTE)(v >> (8 * i)));
}

bool InI16(int n)
{
    return n >= kI16Min && n <= kI16Max;
}

// Fills a frame from the rest of a "frame" line. at-x and if-drawn are bare flags, and every other
// word must be key=value. A repeated key other than ms/updates keeps the last value, so "x=1 x=2"
// leaves 2. An empty value such as "x=" fails as a bad value. Sound names are not checked here;
// Write refuses names it cannot store.
bool ParseFrame(std::istringstream& words, CAniWriter::Frame& frame, std::string& strWhy)
{
    bool bDuration = false;
    std::string strWord;
    while (words >> strWord)
    {
        if (strWord == "at-x")
        {
            frame.wFlags |= ANIFRAME_SOUND_AT_X;
            continue;
        }
        if (strWord == "if-drawn")
        {
            frame.wFlags |= ANIFRAME_SOUND_IF_DRAWN;
            continue;
        }
        size_t nEq = strWord.find('=');
        if (nEq == std::string::npos)
        {
            strWhy = "unknown word \"" + strWord + "\"";
            return false;
        }
        std::string strKey = strWord.substr(0, nEq);
        std::string strValue = strWord.substr(nEq + 1);
        long n = 0;
        bool bOk = true;
        if (strKey == "image")
            bOk = ParseCommand(strValue, kImageWords, frame.nImage);
        else if (strKey == "flow")
            bOk = ParseCommand(strValue, kFlowWords, frame.nFlow);
        else if (strKey == "pos")
            bOk = ParseCommand(strValue, kPosWords, frame.nPos);
        else if (strKey == "arg" || strKey == "x" || strKey == "y" || strKey == "code")
        {
            bOk = ParseNumber(strValue, kI16Min, kI16Max, n);
            int& field = strKey == "arg" ? frame.nArg : strKey == "x" ? frame.nX : strKey == "y" ? frame.nY : frame.nCode;
            field = (int)n;
        }
        else if (strKey == "ms" || strKey == "updates")
        {
            // ms and updates share nDuration, so a second of either fails: "ms=5 updates=3" stops
            // here.
            if (bDuration)
            {
                strWhy = "a frame has one duration";
                return false;
            }
            bDuration = true;
            bOk = ParseNumber(strValue, 0, kI16Max, n);
            frame.nDuration = (int)n;
            // Only updates sets ANIFRAME_UPDATES; ms leaves the bit clear. The bit therefore
            // records which of the two keys gave the duration.
            if (strKey == "updates")
                frame.wFlags |= ANIFRAME_UPDATES;
        }
        else if (strKey == "spare")
        {
            bOk = ParseNumber(strValue, 0, kU16Max, n);
            frame.wSpare = (WORD)n;
        }
        else if (strKey == "sound")
        {
            frame.sounds.push_back(strValue);
            frame.wFlags |= ANIFRAME_SOUNDS;
        }
        else
        {
            strWhy = "unknown key \"" + strKey + "\"";
            return false;
        }
        if (!bOk)
        {
            strWhy = "bad value of " + strKey + ": \"" + strValue + "\"";
            return false;
        }
    }
    return true;
}
} // namespace

bool CAniWriter::ParseDescription(const std::string& strText, Program& program, std::string& strError)
{
    // Cleared first so that nothing of an earlier program survives, including after a failure.
    program = Program();
    std::istringstream lines(strText);
    std::string strLine;
    int nLine = 0;
    while (std::getline(lines, strLine))
    {
        // Counted before any line is skipped, so blank and comment lines still keep the numbers in
        // messages matching the file.
        ++nLine;
        std::istringstream words(strLine);
        std::string strHead;
        // Only a first word that starts with '#' makes a comment. A '#' later on a name or flags
        // line is an extra word and fails as unexpected.
        if (!(words >> strHead) || strHead[0] == '#')
            continue;
        std::string strWhy;
        if (strHead == "name")
        {
            if (!(words >> program.strName))
                strWhy = "name needs a value";
        }
        else if (strHead == "flags")
        {
            std::string strValue;
            long n = 0;
            // Limited to 0..0x7FFFFFFF, so the top bit of dwFlags cannot be set from the text.
            if (!(words >> strValue) || !ParseNumber(strValue, 0, 0x7FFFFFFF, n))
                strWhy = "flags needs a number";
            program.dwFlags = (DWORD)n;
        }
        else if (strHead == "frame")
        {
            Frame frame;
            // A frame that fails is not added, and its reason ends the parse.
            if (ParseFrame(words, frame, strWhy))
                program.frames.push_back(frame);
        }
        else
            strWhy = "unknown statement \"" + strHead + "\"";
        std::string strRest;
        // ParseFrame reads every word of its line, so only name and flags lines are checked for
        // leftovers. For example, "name WALK RUN" fails on "RUN".
        if (strWhy.empty() && strHead != "frame" && (words >> strRest))
            strWhy = "unexpected \"" + strRest + "\"";
        if (!strWhy.empty())
        {
            strError = "line " + std::to_string(nLine) + ": " + strWhy;
            return false;
        }
    }
    return true;
}

bool CAniWriter::Write(const Program& program, std::vector<BYTE>& out, std::string& strError)
{
    // If Write fails, out keeps the bytes laid out before the bad frame.
    out.clear();
    // The header is two zero words, the flags, the frame count, the name length, then three zero
    // words: 32 bytes in all.
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, program.dwFlags);
    PutU32(out, (DWORD)program.frames.size());
    PutU32(out, (DWORD)program.strName.size());
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    // The name has no terminator; its length comes from the header.
    out.insert(out.end(), program.strName.begin(), program.strName.end());
    for (size_t i = 0; i < program.frames.size(); ++i)
    {
        const Frame& f = program.frames[i];
        std::string strWhere = "frame " + std::to_string(i) + ": ";
        // The order here is the order in which the eight fields are stored.
        const int fields[] = {f.nImage, f.nFlow, f.nPos, f.nArg, f.nDuration, f.nCode, f.nX, f.nY};
        for (int n : fields)
        {
            if (!InI16(n))
            {
                strError = strWhere + "value " + std::to_string(n) + " out of the 16-bit range";
                return false;
            }
        }
        // ParseNumber already keeps parsed durations at 0 or more; this check covers a Program
        // filled in by other code.
        if (f.nDuration < 0)
        {
            strError = strWhere + "negative duration";
            return false;
        }
        // ANIFRAME_SOUNDS follows the list rather than the stored flags, so the bit is set exactly
        // when a sound text follows the frame.
        WORD wFlags = (WORD)(f.wFlags & ~ANIFRAME_SOUNDS);
        if (!f.sounds.empty())
            wFlags |= ANIFRAME_SOUNDS;
        PutU16(out, wFlags);
        for (int n : fields)
            PutU16(out, (unsigned)(n & 0xFFFF));
        PutU16(out, f.wSpare);
        if (f.sounds.empty())
            continue;
        std::string strText;
        for (const std::string& strName : f.sounds)
        {
            // A name must be 1 to kAniSoundNameMax bytes, each from 34 to 127. This guarantees the
            // single space that joins names below can always split them apart again.
            bool bGood = !strName.empty() && strName.size() <= (size_t)kAniSoundNameMax;
            for (unsigned char c : strName)
                bGood = bGood && IsSoundNameByte(c);
            if (!bGood)
            {
                strError = strWhere + "sound name \"" + strName + "\" cannot be stored";
                return false;
            }
            if (!strText.empty())
                strText += ' ';
            strText += strName;
        }
        out.insert(out.end(), strText.begin(), strText.end());
        // The zero byte ends the frame's sound text; frames without sounds write none.
        out.push_back(0);
    }
    return true;
}

bool CAniWriter::CompileFile(const char* pszDescription, const char* pszOutput, std::string& strError)
{
    FILE* pIn = fopen(pszDescription, "rb");
    if (!pIn)
    {
        strError = std::string("cannot read ") + pszDescription;
        return false;
    }
    std::string strText;
    char buffer[4096];
    size_t n;
    // Reads in 4096-byte blocks until fread returns 0. ferror then tells a read error apart from
    // the end of the file.
    while ((n = fread(buffer, 1, sizeof(buffer), pIn)) > 0)
        strText.append(buffer, n);
    bool bReadOk = !ferror(pIn);
    fclose(pIn);
    if (!bReadOk)
    {
        strError = std::string("cannot read ") + pszDescription;
        return false;
    }
    Program program;
    std::vector<BYTE> out;
    if (!ParseDescription(strText, program, strError) || !Write(program, out, strError))
    {
        strError = std::string(pszDescription) + ": " + strError;
        return false;
    }
    FILE* pOut = fopen(pszOutput, "wb");
    if (!pOut)
    {
        strError = std::string("cannot create ") + pszOutput;
        return false;
    }
    bool bOk = fwrite(out.data(), 1, out.size(), pOut) == out.size();
    // fclose is checked as well, because buffered bytes may fail to reach the file only when it
    // closes. Both the write and the close must succeed.
    bOk = fclose(pOut) == 0 && bOk;
    if (!bOk)
        strError = std::string("cannot write ") + pszOutput;
    return bOk;
}
