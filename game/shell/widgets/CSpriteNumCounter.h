// A number on the screen drawn with the frames of a digit image set, one frame per
// character, stamped as fixed objects (normally over a background that erases the old
// value). Plain record held by its screen; it also writes and reads itself as a fixed
// record of the save game. The image sets are the engine's, never owned. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CImage;
class CImageSet;

// Counter flags.
#define SNCF_NOBLANKS 0x1     // fixed-width layout: fill cells stay undrawn
#define SNCF_RIGHT 0x2        // right-aligned
#define SNCF_HIDDEN 0x4       // nothing is drawn
#define SNCF_CENTRED 0x8      // centred
#define SNCF_ZEROPAD 0x10     // padded with zeros to the field width
#define SNCF_THOUSANDS 0x20   // ',' every three digits
#define SNCF_SUFFIX 0x40      // 'S' appended
#define SNCF_PREFIX 0x80      // 'P' in front
#define SNCF_FIXEDWIDTH 0x1000 // one digit-wide cell per character

// The value Init stores, so that the first SetValue draws.
const int kCounterUnsetValue = 898989;
// Default frames of the special characters; frame 10 is also the fixed layout's blank cell.
const int kCounterSuffixFrame = 10;
const int kCounterSeparatorFrame = 11;
const int kCounterPrefixFrame = 12;
const int kCounterBlankFrame = 10;
// The widest field a counter lays out; a stored record with a wider one is damaged.
const int kCounterMaxFieldWidth = 16;
// A stored record whose spacing, digit width or positions pass these is damaged too: the
// layout adds them up over the characters in int.
const int kCounterMaxSpacing = 4096;
const int kCounterMaxDigitWidth = 4096;
const int kCounterMaxCoordinate = 1 << 20;
// Size of a counter's text buffer: 'P', a padded or separated number, 'S', terminator.
const int kCounterTextSize = 40;
// The save record: twelve little-endian 32-bit words and the image set's name.
const int kCounterNameSize = 128;
const int kCounterRecordSize = 48 + kCounterNameSize;

class CSpriteNumCounter
{
public:
    CSpriteNumCounter() { Clear(); }
    ~CSpriteNumCounter() { Term(); }

    // Hidden, no image set or background, special frames 10, 11, 12.
    void Clear();
    void Term() { Clear(); }

    // Value kCounterUnsetValue. nFieldWidth is the field's width in characters, not a
    // spacing: the spacing starts at 0 and is set with SetSpacing. False when the set or
    // its frame 0 is missing (the counter then has no image set).
    bool Init(const char* pszImageSetName, int nX, int nY, int nFieldWidth, DWORD dwFlags);
    // False when the set or the frame is missing; the counter then has no background.
    bool SetBackground(int nX, int nY, const char* pszImageSetName, int nFrame);
    // Draws unless the value is the one held and bForce is false.
    void SetValue(int nValue, bool bForce);
    // False without an image set or a valid engine.
    bool Draw();

    // Writes the kCounterRecordSize-byte record into the nAvailable bytes at pBuffer; the
    // byte after it, null for a null or short buffer.
    BYTE* Save(BYTE* pBuffer, size_t nAvailable) const;
    // Reads a record from the nAvailable bytes at pBuffer; the byte after it. Null, the
    // counter unchanged, for a null or short buffer or a damaged record (field width
    // outside 0..kCounterMaxFieldWidth, spacing, digit width or a position beyond the
    // kCounterMax* bounds, a name without terminator). The image set is looked
    // up by name while the engine is valid; the background image is kept.
    const BYTE* Load(const BYTE* pBuffer, size_t nAvailable);

    // Pixels of the text or the character, each frame's width plus the spacing; a
    // character without a frame counts frame 0's width. 0 without an image set.
    int GetTextWidth(const char* pszText) const;
    int GetCharWidth(char ch) const;

    // False when the set or its frame 0 is missing (the set is kept as it was).
    bool SetImageSetByName(const char* pszName);
    // With SNCF_NOBLANKS nothing; otherwise the background again or, in the fixed-width
    // layout without one, field-width blank cells from x.
    void Erase();
    // A splash sprite over every character of the value's text.
    void Splash();

    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    int GetValue() const { return m_nValue; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    void SetPosition(int nX, int nY)
    {
        m_nX = nX;
        m_nY = nY;
    }
    int GetFieldWidth() const { return m_nFieldWidth; }
    int GetSpacing() const { return m_nSpacing; }
    void SetSpacing(int nSpacing) { m_nSpacing = nSpacing; }
    int GetDigitWidth() const { return m_nDigitWidth; }
    CImageSet* GetImageSet() const { return m_pImageSet; }
    CImage* GetBackground() const { return m_pBackground; }

    // ---- Shared with the sprite number ----
    // The text of a value as the normal layout shows it: with SNCF_THOUSANDS separators,
    // else with SNCF_ZEROPAD and a field width above 0 right-aligned in the field;
    // SNCF_SUFFIX appends 'S', SNCF_PREFIX puts 'P' in front. Cut to nSize - 1 characters.
    static void FormatText(char* pszText, int nSize, int nValue, DWORD dwFlags, int nFieldWidth);
    // The value with ',' after every three digits from the right (values above 999 only).
    static void FormatThousands(char* pszText, int nSize, int nValue);
    // The frame of a character ('0'..'9' and space: 0..9), or -1 when it has none.
    static int CharFrame(char ch, int nSeparator, int nSuffix, int nPrefix);
    // The character's frame width in the set plus the spacing (frame 0's without a frame).
    static int CharWidthIn(const CImageSet* pSet, int nFrame, int nSpacing);
    // Whether a stored record's spacing is within -kCounterMaxSpacing..kCounterMaxSpacing.
    static bool IsStoredSpacing(int nSpacing) { return nSpacing >= -kCounterMaxSpacing && nSpacing <= kCounterMaxSpacing; }

private:
    int FrameOf(char ch) const { return CharFrame(ch, m_nSeparatorFrame, m_nSuffixFrame, m_nPrefixFrame); }
    // Stamps the frame's image centred at (x, y); nothing when it has no image.
    void Stamp(int nFrame, int nX, int nY);
    void StampBackground();
    bool DrawFixedWidth();
    // The centre of every character of the normal layout, in order.
    typedef void (*CHARPROC)(CSpriteNumCounter* pCounter, char ch, int nX, int nY);
    void ForEachChar(const char* pszText, CHARPROC pfn);

    DWORD m_dwFlags;
    int m_nValue;
    CImageSet* m_pImageSet;
    int m_nDigitWidth;
    int m_nX, m_nY;
    int m_nFieldWidth;
    int m_nSpacing;
    int m_nBackX, m_nBackY;
    CImage* m_pBackground;
    int m_nSeparatorFrame;
    int m_nSuffixFrame;
    int m_nPrefixFrame;
};

// The play screen's counters, hidden until it sets them up; the first four travel with
// the saved game.
const int kPlayCounterCount = 5;
extern CSpriteNumCounter g_PlayCounters[kPlayCounterCount];
