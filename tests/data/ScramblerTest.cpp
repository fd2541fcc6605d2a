/*
 * Checks the ZorEnc letter scrambler and the SimpBin byte scrambler against frozen outputs, full
 * round trips, exact buffer limits, damaged input and server-style replies. The helpers build byte
 * vectors from strings, make the ascending 0..255 input, encode to a std::string and render bytes
 * as lowercase hex, so results compare as readable strings. Every call that should succeed passes
 * key 0, and the damage test shows that keys 1 and -1 make each entry point fail. The text form
 * emits two letters per data byte plus a two-letter checksum, while SimpBin keeps the length
 * unchanged.
 */
#include "data/ZorEnc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Copies the characters one for one, so an embedded NUL survives only when the std::string was
// built with an explicit length, as in BinaryRepliesStayWithinTheOutput.
std::vector<BYTE> Bytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

// Index i holds value i, which gives every test one input that covers each byte value, NUL
// included.
std::vector<BYTE> AllByteValues()
{
    std::vector<BYTE> v(256);
    for (int i = 0; i < 256; ++i)
        v[i] = (BYTE)i;
    return v;
}

// Allocates 2n + 4 characters, the smallest capacity that LimitsAreExact shows the encoder
// accepting, so any known-answer case also exercises the tightest fit.
std::string Encode(const std::vector<BYTE>& data)
{
    std::vector<char> out(2 * data.size() + 4);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // that return void.
    EXPECT_EQ(1, ZorEncEncode(data.data(), (int)data.size(), out.data(), (int)out.size(), 0));
    // Converts up to the first NUL; if the encoder writes nothing, the zero-filled vector yields
    // an empty string and the comparison fails visibly.
    return out.data();
}

// Emits the high nibble first, so byte 0xA5 gives 'a' from 10 and then '5' from 5.
std::string Hex(const std::vector<BYTE>& data)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (BYTE b : data)
    {
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

// The scrambled texts of the frozen tables and alphabet. Save files and stored leaderboards
// written by earlier builds read back only while these stay the same.
const char kAllValuesText[] =
    "uawwfxjndgkhfuwtgaxydkcjypnadrxtkpgahfjnqhxpahcfwukfjwckbtdrjuhk"
    "qaftbjduuubkkhjrqabpbhcxwgfpnwqqhpgqxvrvduuuhannjxytyhuqykcvyxya"
    "kghfrtwaufghfyjjrkupqvuxkuahcxfqygdjxtfjdgfhbvrwynujnqxngqupdfhx"
    "radyfqhrfgcvftqfdgcwwxnhxwggcauruwaxqtrgbpgnfpbwjffvckwffkcqbwft"
    "xgdvnwhwurrtyxqfnybknxyqxrbakkcpkwnxhuupckwfyhuawwhgfjjwjnrpdunv"
    "gkhrgjaxkycvuvjurydqdfurgrhgjkcabxatbkjujtgprfxhrybpkxyyafnwaqdk"
    "cpaqyjchdhghdnrvrahnngdjcrruwkkthpnaqynndwutjacwqvdqkqufqaaywjwq"
    "xxnycuyyuqynfnhxguaqqjrwrxyaahhkbqnrapwynfkfwvxgcyxpctyyrgcvdwyk"
    "yr";
// SimpBinEncode of AllByteValues as hex, which is 512 digits, two per byte.
const char kAllValuesSimpBin[] =
    "54ffa2493125acf3149a367ecbe437932b146849d59bb578fc284f7603374c"
    "66d4a30e3c5c062547d40b0572f1abefdd6b1d90803c5c64e942c3c55dc670"
    "c2c4216883f45815aa4e865bd0522cb572adc13e93ae31a5008fc95eed991d"
    "5b3862843aad67a170a3d8317ff2e59f1174575fb2d3810b19ab0f48a076f8"
    "a67d0fa39130ef6f5783c2d8ea06e2cd9704267b2fe26c5b76f8c554ff61ae"
    "4f498b3ce016671eb22a70504c8a3d38571761467402b3064c431b88958a0b"
    "22cab8efbd367bbdce75351539808469e13e778cf6236be4dae93f53447fd0"
    "3d2d58d4bafefd92ea7cca5dc9a9621cbdde8f82c4b5660de7bbfae828f091"
    "7a9b73ca81703fc6";
} // namespace

// Each text case must encode to its frozen letters and decode back with the exact original length;
// the request and the SimpBin cases pin those formats too.
TEST(ScramblerKnownAnswer, FrozenTexts)
{
    struct Case
    {
        std::vector<BYTE> data;
        // Compared against a std::string, so EXPECT_EQ checks content rather than pointer
        // identity.
        const char* pszText;
    } cases[] = {
        {Bytes("Quorvel"), "crjhdxdfhwfjdkqf"},
        {{0x00}, "uafa"},
        {{0x00, 0xFF, 0x80, 0x0A}, "uayrdnrnqn"},
        {Bytes("name=Ann&score=1200"), "rxuabgwvdhjafkfayhhwarcadfxydhjwxvqpfaca"},
        {AllByteValues(), kAllValuesText},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.pszText, Encode(c.data));
        // Sized to the original data with no slack, so decode must fit exactly.
        std::vector<BYTE> out(c.data.size());
        // Starts at -1 so that a decode which never stores the length fails the check below.
        int nLength = -1;
        EXPECT_EQ(1, ZorEncDecode(c.pszText, (int)strlen(c.pszText), out.data(), (int)out.size(),
                                  &nLength, 0));
        EXPECT_EQ(c.data, out);
        EXPECT_EQ((int)c.data.size(), nLength);
    }

    // Holds the 39-character header plus 2 * 19 + 4 for the payload, with room to spare.
    char szRequest[128];
    // ASSERT because szRequest is left uninitialised on failure and STREQ would read garbage.
    ASSERT_EQ(1, ZorEncBuildRequest("name=Ann&score=1200", szRequest, sizeof(szRequest), 0));
    // The payload after the header is exactly the frozen text of the same input in the table
    // above.
    EXPECT_STREQ("action=decrypt&type=zorenc1&key=0&data=rxuabgwvdhjafkfayhhwarcadfxydhjwxvqpfaca",
                 szRequest);

    struct BinCase
    {
        std::vector<BYTE> data;
        const char* pszHex;
    } binCases[] = {
        {Bytes("Quorvel"), "774532386fae36"},
        {{0, 0, 0, 0}, "54a4a4a4"},
        {AllByteValues(), kAllValuesSimpBin},
    };
    // SimpBin has no checksum or prefix: n bytes in give n bytes out, so the output is sized to
    // the input.
    for (const BinCase& c : binCases)
    {
        std::vector<BYTE> out(c.data.size());
        ASSERT_EQ(1, SimpBinEncode(c.data.data(), out.data(), (int)out.size(), 0));
        EXPECT_EQ(c.pszHex, Hex(out));
    }
}

// Feeds every input through both forms and back, covering each value in each position order.
TEST(ScramblerRoundTrip, AllByteValuesBothForms)
{
    // Every value, NUL included, in ascending and descending order and as a single byte.
    std::vector<BYTE> up = AllByteValues();
    // Descending copy, so each value also appears next to different neighbours.
    std::vector<BYTE> down(up.rbegin(), up.rend());
    std::vector<std::vector<BYTE>> inputs = {up, down};
    // Adds 256 one-byte inputs, each value on its own.
    for (int i = 0; i < 256; ++i)
        inputs.push_back({(BYTE)i});

    for (const std::vector<BYTE>& data : inputs)
    {
        int n = (int)data.size();
        std::vector<char> text(2 * n + 4);
        ASSERT_EQ(1, ZorEncEncode(data.data(), n, text.data(), (int)text.size(), 0));
        // Two letters per byte plus two for the checksum; a single byte gives 4 letters, like the
        // frozen 0x00 case.
        EXPECT_EQ((size_t)(2 * n + 2), strlen(text.data()));
        std::vector<BYTE> back(n);
        int nLength = 0;
        // Passes the whole buffer size, not strlen, so decode has to stop at the text's own
        // terminator.
        ASSERT_EQ(1, ZorEncDecode(text.data(), (int)text.size(), back.data(), n, &nLength, 0));
        EXPECT_EQ(data, back);
        EXPECT_EQ(n, nLength);

        std::vector<BYTE> scrambled(n), restored(n);
        ASSERT_EQ(1, SimpBinEncode(data.data(), scrambled.data(), n, 0));
        ASSERT_EQ(1, SimpBinDecode(scrambled.data(), restored.data(), n, 0));
        EXPECT_EQ(data, restored);
    }

    // The text form and in-place simpbin.
    char szText[64], szBack[32];
    // The string overloads: a NUL-terminated input in, a NUL-terminated result out.
    ASSERT_EQ(1, ZorEncEncode("Hello, rails!", szText, sizeof(szText), 0));
    ASSERT_EQ(1, ZorEncDecode(szText, szBack, sizeof(szBack), 0));
    EXPECT_STREQ("Hello, rails!", szBack);
    std::vector<BYTE> inPlace = up;
    // Input and output are the same buffer, and the round trip must still restore every byte.
    ASSERT_EQ(1, SimpBinEncode(inPlace.data(), inPlace.data(), 256, 0));
    ASSERT_EQ(1, SimpBinDecode(inPlace.data(), inPlace.data(), 256, 0));
    EXPECT_EQ(up, inPlace);
}

TEST(ScramblerCapacity, LimitsAreExact)
{
    const BYTE abyOne[1] = {'x'};
    const BYTE abyThree[3] = {'a', 0, 'c'};
    // One byte fits in 6 but not 5, and three fit in 10 but not 9, which is exactly 2n + 4; zero
    // or negative length, or null data, is refused whatever the room.
    struct EncodeCase
    {
        const BYTE* pData;
        int nLength, nCapacity, nExpected;
    } encodeCases[] = {
        {abyOne, 1, 6, 1},   {abyOne, 1, 5, 0},     {abyThree, 3, 10, 1},
        {abyThree, 3, 9, 0}, {abyThree, 0, 100, 0}, {abyThree, -1, 100, 0},
        {nullptr, 1, 100, 0},
    };
    for (const EncodeCase& c : encodeCases)
    {
        // An exact-size buffer: any write beyond the capacity is caught by the sanitizer.
        std::vector<char> out(c.nCapacity);
        EXPECT_EQ(c.nExpected, ZorEncEncode(c.pData, c.nLength, out.data(), c.nCapacity, 0))
            << c.nLength << " bytes into " << c.nCapacity;
    }

    std::string sText = Encode({'a', 0, 'c'}); // 4 pairs: 3 data bytes and the checksum
    std::vector<BYTE> three(3), two(2);
    // Exactly the three data bytes of room is enough and two is refused; a null length pointer is
    // accepted.
    EXPECT_EQ(1, ZorEncDecode(sText.c_str(), (int)sText.size(), three.data(), 3, nullptr, 0));
    EXPECT_EQ(0, ZorEncDecode(sText.c_str(), (int)sText.size(), two.data(), 2, nullptr, 0));

    std::string sWord = Encode(Bytes("abc"));
    // The string decode needs one more than the data for its terminator: "abc" fits in 4 but not
    // 3.
    std::vector<char> four(4), shortOut(3);
    EXPECT_EQ(1, ZorEncDecode(sWord.c_str(), four.data(), 4, 0));
    EXPECT_STREQ("abc", four.data());
    EXPECT_EQ(0, ZorEncDecode(sWord.c_str(), shortOut.data(), 3, 0));

    // Request: header (39 characters with key 0) plus 2 * length + 4.
    std::vector<char> exact(39 + 2 * 3 + 4), tight(39 + 2 * 3 + 3);
    // 49 characters: the 39-character header plus 2 * 3 + 4, for both the string and the byte
    // overloads.
    EXPECT_EQ(1, ZorEncBuildRequest("abc", exact.data(), (int)exact.size(), 0));
    EXPECT_EQ(0, ZorEncBuildRequest("abc", tight.data(), (int)tight.size(), 0));
    EXPECT_EQ(1, ZorEncBuildRequest(abyThree, 3, exact.data(), (int)exact.size(), 0));
    EXPECT_EQ(0, ZorEncBuildRequest(abyThree, 3, tight.data(), (int)tight.size(), 0));
    // A zero length is refused even with ample room.
    EXPECT_EQ(0, ZorEncBuildRequest(abyThree, 0, exact.data(), (int)exact.size(), 0));
    std::vector<char> headerOnly(20);
    // 20 characters cannot even hold the header.
    EXPECT_EQ(0, ZorEncBuildRequest("abc", headerOnly.data(), (int)headerOnly.size(), 0));

    // A plain reply longer than the capacity is cut to capacity - 1 and terminated.
    std::vector<char> cut(6);
    // Returns 0 because this is no decrypt request; the plain copy keeps 5 characters plus the
    // NUL.
    EXPECT_EQ(0, ZorEncParseResponse("retval=ok&rank=7", cut.data(), 6, 0));
    EXPECT_STREQ("retva", cut.data());
    std::vector<BYTE> cutBytes(6);
    int nCopied = -1;
    // The byte overload also stops one short of the capacity and reports the 5 bytes it copied.
    EXPECT_EQ(0, ZorEncParseResponse("retval=ok&rank=7", cutBytes.data(), 6, &nCopied, 0));
    EXPECT_EQ(5, nCopied);
}

TEST(ScramblerCapacity, SaveBufferDecodesUpToItsText)
{
    // A save image: the text, its NUL, then whatever the buffer held (letters here).
    std::vector<BYTE> body = AllByteValues();
    // Filled with a letter, so anything read past the NUL would look like more valid text.
    std::vector<char> save(2000, 'q');
    // Writes 514 letters and a NUL; the remaining bytes stay 'q'.
    ASSERT_EQ(1, ZorEncEncode(body.data(), 256, save.data(), (int)save.size(), 0));
    std::vector<BYTE> back(4000);
    int nLength = 0;
    // Passes all 2000 characters, yet the result must be the 256 bytes before the terminator.
    ASSERT_EQ(1, ZorEncDecode(save.data(), (int)save.size(), back.data(), (int)back.size(), &nLength,
                              0));
    EXPECT_EQ(256, nLength);
    // Only the first 256 of the 4000 bytes are defined by the decode.
    EXPECT_TRUE(std::equal(body.begin(), body.end(), back.begin()));

    // A buffer that the text fills exactly, without any NUL, is read only within its length.
    std::string sText = Encode(body);
    // Copies the 514 letters without a terminator.
    std::vector<char> noNul(sText.begin(), sText.end());
    // Given length 514, decode must not read the byte past the end of the vector.
    ASSERT_EQ(1, ZorEncDecode(noNul.data(), (int)noNul.size(), back.data(), 256, &nLength, 0));
    EXPECT_EQ(256, nLength);
}

TEST(ScramblerDamage, ChangedLettersWrongKeysAndJunkFail)
{
    const std::string sText = "crjhdxdfhwfjdkqf"; // "Quorvel"
    BYTE abyOut[16];
    // Tries every other letter at each of the 16 positions (400 texts), and each single change
    // must be rejected.
    for (size_t i = 0; i < sText.size(); ++i)
    {
        for (char c = 'a'; c <= 'z'; ++c)
        {
            if (c == sText[i])
                continue;
            std::string sChanged = sText;
            sChanged[i] = c;
            EXPECT_EQ(0, ZorEncDecode(sChanged.c_str(), (int)sChanged.size(), abyOut, 16, nullptr, 0))
                << sChanged;
        }
    }

    // Trailing line breaks, blanks and '&' are ignored; other junk is not letters at all.
    struct Case
    {
        // Text followed by CR LF, '&', or a blank and a high byte still decodes; uppercase,
        // digits, blanks, empty text, one letter or 15 letters fail.
        const char* pszText;
        int nExpected;
    } cases[] = {
        {"crjhdxdfhwfjdkqf\r\n", 1}, {"crjhdxdfhwfjdkqf&", 1}, {"crjhdxdfhwfjdkqf \x80", 1},
        {"CRJHDXDFHWFJDKQF", 0},     {"0123456789", 0},        {"     ", 0},
        {"", 0},                     {"c", 0},                 {"crjhdxdfhwfjdkq", 0},
    };
    for (const Case& c : cases)
    {
        char szOut[16];
        // The string overload; on success szOut must hold the decoded word and its terminator.
        EXPECT_EQ(c.nExpected, ZorEncDecode(c.pszText, szOut, sizeof(szOut), 0)) << c.pszText;
        if (c.nExpected)
        {
            EXPECT_STREQ("Quorvel", szOut);
        }
    }

    // Any key but 0 fails everywhere.
    for (int nKey : {1, -1})
    {
        char szOut[128];
        BYTE abyBin[64];
        const BYTE abyData[3] = {1, 2, 3};
        // Keys 1 and -1 make each encode, decode, request and SimpBin call return 0.
        EXPECT_EQ(0, ZorEncEncode("Quorvel", szOut, sizeof(szOut), nKey));
        EXPECT_EQ(0, ZorEncEncode(abyData, 3, szOut, sizeof(szOut), nKey));
        EXPECT_EQ(0, ZorEncDecode(sText.c_str(), szOut, sizeof(szOut), nKey));
        EXPECT_EQ(0, ZorEncDecode(sText.c_str(), (int)sText.size(), abyBin, 64, nullptr, nKey));
        EXPECT_EQ(0, ZorEncBuildRequest("Quorvel", szOut, sizeof(szOut), nKey));
        EXPECT_EQ(0, SimpBinEncode(abyData, abyBin, 3, nKey));
        EXPECT_EQ(0, SimpBinDecode(abyData, abyBin, 3, nKey));
        EXPECT_EQ(0, SimpBinBuildRequest(abyData, abyBin, 3, nKey));
        // A reply parse falls back to the plain copy.
        std::string sReply = "action=decrypt&type=zorenc1&key=0&data=" + sText;
        // The key argument decides, not the key=0 inside the reply: parsing fails and the whole
        // reply is copied through unchanged.
        EXPECT_EQ(0, ZorEncParseResponse(sReply.c_str(), szOut, sizeof(szOut), nKey));
        EXPECT_EQ(sReply, szOut);
    }
}

// A reply decodes only when it has the action=decrypt form, in any case, and a data= value whose
// letters check; the type and key fields may be absent. Anything else returns 0 and is copied
// verbatim.
TEST(ScramblerReplies, TextRepliesDecodeOrCopy)
{
    struct Case
    {
        const char* pszReply;
        int nExpected;
        const char* pszOut;
    } cases[] = {
        {"action=decrypt&type=zorenc1&key=0&data=crjhdxdfhwfjdkqf", 1, "Quorvel"},
        {"ACTION=Decrypt&data=crjhdxdfhwfjdkqf\n", 1, "Quorvel"},
        {"action=decrypt&", 0, "action=decrypt&"},
        {"action=decrypt&crjhdxdfhwfjdkqf", 0, "action=decrypt&crjhdxdfhwfjdkqf"},
        {"action=decrypt&data=crjhdxdfhwfjdkqq", 0, "action=decrypt&data=crjhdxdfhwfjdkqq"},
        {"action=decrypt&data=", 0, "action=decrypt&data="},
        {"retval=ok&rank=3", 0, "retval=ok&rank=3"},
        {"", 0, ""},
    };
    for (const Case& c : cases)
    {
        char szOut[64];
        EXPECT_EQ(c.nExpected, ZorEncParseResponse(c.pszReply, szOut, sizeof(szOut), 0)) << c.pszReply;
        EXPECT_STREQ(c.pszOut, szOut);

        BYTE abyOut[64];
        int nLength = -1;
        // The byte overload reports the copied count without a terminator, so it must equal the
        // expected string's length.
        EXPECT_EQ(c.nExpected, ZorEncParseResponse(c.pszReply, abyOut, 64, &nLength, 0));
        EXPECT_EQ(strlen(c.pszOut), (size_t)nLength);
        EXPECT_EQ(0, memcmp(c.pszOut, abyOut, nLength));
    }

    // Sentinel contents: with capacity 0, nothing may be written.
    char szOut[4] = "xyz";
    EXPECT_EQ(0, ZorEncParseResponse("abc", szOut, 0, 0));
    EXPECT_STREQ("xyz", szOut);
    EXPECT_EQ(0, ZorEncParseResponse(nullptr, szOut, 4, 0));
}

TEST(ScramblerReplies, BinaryRepliesStayWithinTheOutput)
{
    // Built with an explicit length of 11, so the embedded NUL stays in the data.
    const std::vector<BYTE> data = Bytes(std::string("score\0table", 11));
    std::vector<BYTE> request(kSimpBinMaxHeader + data.size());
    // Returns the request length: the 39-byte header followed by 11 bytes, with nothing else.
    int nRequest = SimpBinBuildRequest(data.data(), request.data(), (int)data.size(), 0);
    ASSERT_EQ(39 + 11, nRequest);
    EXPECT_EQ(0, memcmp("action=decrypt&type=simpbin&key=0&data=", request.data(), 39));

    // The whole request parses back; exactly the data's size is enough room.
    std::vector<BYTE> out(data.size());
    int nLength = -1;
    // Argument order differs from the text form: capacity, then key, then the length pointer.
    EXPECT_EQ(1, SimpBinParseResponse(request.data(), nRequest, out.data(), (int)out.size(), 0, &nLength));
    EXPECT_EQ(data, out);
    EXPECT_EQ(11, nLength);

    // One byte short: refused, nothing written.
    std::vector<BYTE> small(data.size() - 1, 0xEE);
    // A buffer one byte short is refused without writing, and the reported length is set to 0.
    EXPECT_EQ(0, SimpBinParseResponse(request.data(), nRequest, small.data(), (int)small.size(), 0, &nLength));
    EXPECT_EQ(std::vector<BYTE>(small.size(), 0xEE), small);
    EXPECT_EQ(0, nLength);

    struct Case
    {
        std::string sReply;
        int nExpected;
    } malformed[] = {
        {"action=decrypt&type=simpbin&data=abc", 0},           // three '=' only
        {"action=decrypt&" + std::string(60, 'x') + "a=b=c=d", 0}, // fourth '=' beyond 64 bytes
        {"action=decrypt&type=simpbin&key=0&data=", 0},        // no byte follows
    };
    for (const Case& c : malformed)
    {
        // Filled with 0xEE, so any write by a rejected parse shows up in the comparison below.
        std::vector<BYTE> guard(8, 0xEE);
        EXPECT_EQ(c.nExpected, SimpBinParseResponse((const BYTE*)c.sReply.data(), (int)c.sReply.size(),
                                                     guard.data(), (int)guard.size(), 0, &nLength))
            << c.sReply;
        EXPECT_EQ(std::vector<BYTE>(8, 0xEE), guard);
    }

    // Plain replies are copied unchanged, cut to the capacity.
    const std::string sPlainFull("ok\0rank=1", 9);
    std::vector<BYTE> plain(9), plainShort(4);
    // A plain reply is copied in full, past its embedded NUL, and returns 0.
    EXPECT_EQ(0, SimpBinParseResponse((const BYTE*)sPlainFull.data(), 9, plain.data(), 9, 0, &nLength));
    EXPECT_EQ(Bytes(sPlainFull), plain);
    EXPECT_EQ(9, nLength);
    // Unlike the text parse, no byte is reserved: all 4 bytes of capacity are filled.
    EXPECT_EQ(0, SimpBinParseResponse((const BYTE*)sPlainFull.data(), 9, plainShort.data(), 4, 0, &nLength));
    EXPECT_EQ(4, nLength);
    EXPECT_EQ(0, memcmp(sPlainFull.data(), plainShort.data(), 4));
}
