// The one reader of indexed server replies: "key[n]=value" pairs joined by "&", as the
// content-update service and the puzzle-exchange service answer. It finds the entry range
// and hands every complete pair of that range to a sink; it never copies or unescapes a
// value and reads at most the bytes it is given. Stateless; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// The entry table of one reply spans at most this many indexes, from the lowest on.
const int kIndexedReplyMaxEntries = 4096;
// "retval=ok": the status that opens a good reply; the separator behind it is the 10th byte.
const size_t kIndexedReplyStatusLength = 9;
const size_t kIndexedReplyPrefixLength = 10;

class CIndexedReply
{
public:
    // What receives the parsed pairs. Keys and values are slices of the reply (not
    // terminated; a length may be 0 only for what the sink never sees: both are non-empty).
    class CSink
    {
    public:
        virtual ~CSink() {}
        // The reply holds nCount entries (1..kIndexedReplyMaxEntries), entry 0 being the
        // lowest index. False (allocation failed) stops the read.
        virtual bool BeginEntries(int nCount) = 0;
        // A complete pair of entry nEntry (0..nCount - 1), in the reply's order.
        virtual void OnPair(int nEntry, const char* pKey, size_t nKeyLength, const char* pValue,
                            size_t nValueLength) = 0;
    };

    // True when the reply opens with "retval=ok" (any case) followed by its end or by one
    // separator byte, any but a letter or digit ("&", a line break). *ppBody and
    // *pnBodySize (either may be null) then give what follows the separator.
    // The text ends at nSize bytes or its first NUL, whichever comes first; null is refused.
    static bool SkipStatus(const char* pText, size_t nSize, const char** ppBody, size_t* pnBodySize);

    // The entry range: every index written after a "[" (read like atoi up to "]" or the
    // end, wherever the "[" stands) counts when it is at least 1 and fits an int. The
    // lowest such index is entry 0; the count is highest - lowest + 1, but at most
    // kIndexedReplyMaxEntries, and an index past lowest + kIndexedReplyMaxEntries - 1 is
    // outside the range. 0 (*pnLowest untouched) when no index counts or for null.
    static int FindRange(const char* pText, size_t nSize, int* pnLowest);

    // Reads the pairs: "[" starts an index running to "]" (consumed) or the end, "=" a
    // value running to the next "&" or the end, any other byte but "&" a key running to
    // the next "[" or the end (so a key without an index swallows the following pair); "&"
    // or the end completes a pair, which reaches the sink when key, index and value are
    // all non-empty and the index lies in the range. Returns the entry count (0 without
    // any index: BeginEntries is then not called), -1 when the sink refused the entries.
    static int Read(const char* pText, size_t nSize, CSink* pSink);

    // A number read like atoi (leading blanks, a sign, decimal digits up to the first other
    // byte), or with bAnyBase like strtoll's base 0 ("0x" hexadecimal, a leading "0" octal).
    // False when no digit is there, or when the value does not fit 64 bits.
    static bool ReadNumber(const char* p, size_t nLength, bool bAnyBase, int64_t* pnValue);

    // The key equals the name, compared without regard to case (ASCII letters).
    static bool KeyIs(const char* pKey, size_t nKeyLength, const char* pszName);

private:
    // The bytes before the first NUL within nSize.
    static size_t TextLength(const char* pText, size_t nSize);
};
