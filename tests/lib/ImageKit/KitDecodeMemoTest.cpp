// The decode memo: Decode asks the installed memo before it decodes, and hands it every
// picture it decoded, never a failed one.
#include "KitTestImages.h"

#include "lib/ImageKit/CKitDecodeMemo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace kittest;

// Keeps what it is told and recalls a picture of its own for the bytes it was primed with.
class RecordingMemo : public CKitDecodeMemo
{
public:
    // Each question is recorded first, so m_asked counts every lookup, including those that miss.
    bool Recall(const BYTE* pData, DWORD dwSize, DWORD dwFormat, CKitImage& image) override
    {
        m_asked.push_back(std::string((const char*)pData, dwSize));
        if (std::string((const char*)pData, dwSize) != m_strPrimed || dwFormat != KIT_FORMAT_PNG)
            return false;
        // Only the primed bytes in PNG format get an answer, a 7 x 2 picture; a width of 7 on the
        // result therefore shows the memo answered instead of the decoder.
        return image.Create(7, 2, 24, dwFormat);
    }
    // Records the bytes and the decoded width, so the test can tell which decode was kept.
    void Keep(const BYTE* pData, DWORD dwSize, DWORD, const CKitImage& image) override
    {
        m_kept.push_back(std::string((const char*)pData, dwSize));
        m_keptWidths.push_back(image.GetWidth());
    }
    std::string m_strPrimed;
    std::vector<std::string> m_asked, m_kept;
    std::vector<DWORD> m_keptWidths;
};

class KitDecodeMemoTest : public ::testing::Test
{
protected:
    // KitSetDecodeMemo returns the memo it replaces; TearDown puts that one back, so this
    // fixture's memo does not reach other tests.
    void SetUp() override { m_pBefore = KitSetDecodeMemo(&m_memo); }
    void TearDown() override { KitSetDecodeMemo(m_pBefore); }
    RecordingMemo m_memo;
    CKitDecodeMemo* m_pBefore = nullptr;
};

TEST_F(KitDecodeMemoTest, ADecodedPictureIsKeptAndAFailedOneIsNot)
{
    Bytes png = Png(5, 3, Pattern, true);
    CKitImage image;
    ASSERT_TRUE(image.Decode(png.data(), (DWORD)png.size(), KIT_FORMAT_PNG));
    // The first half of a good PNG fails to decode; it must be asked about but never kept.
    Bytes cut(png.begin(), png.begin() + png.size() / 2);
    CKitImage broken;
    EXPECT_FALSE(broken.Decode(cut.data(), (DWORD)cut.size(), KIT_FORMAT_PNG));

    ASSERT_EQ(2u, m_memo.m_asked.size()) << "asked before each decode";
    ASSERT_EQ(1u, m_memo.m_kept.size());
    EXPECT_EQ(std::string((const char*)png.data(), png.size()), m_memo.m_kept[0]);
    EXPECT_EQ(5u, m_memo.m_keptWidths[0]);
}

TEST_F(KitDecodeMemoTest, ARecalledPictureIsTakenWithoutDecodingAndWithoutTheMemoNothingIsAsked)
{
    Bytes png = Png(5, 3, Pattern, false);
    m_memo.m_strPrimed.assign((const char*)png.data(), png.size());
    CKitImage image;
    ASSERT_TRUE(image.Decode(png.data(), (DWORD)png.size(), KIT_FORMAT_PNG));
    EXPECT_EQ(7u, image.GetWidth()) << "the memo's picture, not the decoded one";
    // A recalled picture is not handed back to Keep.
    EXPECT_TRUE(m_memo.m_kept.empty());

    // With no memo installed, Decode decodes the real 5-pixel-wide picture, and the recording memo
    // sees no further question.
    KitSetDecodeMemo(nullptr);
    ASSERT_TRUE(image.Decode(png.data(), (DWORD)png.size(), KIT_FORMAT_PNG));
    EXPECT_EQ(5u, image.GetWidth());
    EXPECT_EQ(1u, m_memo.m_asked.size());
}
} // namespace
