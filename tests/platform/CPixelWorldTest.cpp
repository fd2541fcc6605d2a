/*
 * Writes single pixels into small 16- and 32-bit CPixelWorld images with SetPixel and reads them
 * back with GetPixel, checking the raw stored bits and the colour returned. It also checks that
 * out-of-range points, a null world, row padding, bad formats and missing files are refused or
 * left untouched.
 */
#include "platform/CPixelWorld.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PixelWorld, ColoursAndStoredPixelsByDepth)
{
    // At 16 bits each colour byte keeps its top five bits: the low byte goes to bits 10-14, the
    // middle to 5-9, the next to 0-4. For 0xFF123456: 0x56>>3=0x0A, 0x34>>3=6, 0x12>>3=2, so
    // 0x2800+0xC0+0x2=0x28C2, read back as 0x00103050.
    const struct { int nDepth; DWORD dwColour; DWORD dwStored; DWORD dwReadBack; } cases[] = {
        {16, 0x00F8F8F8, 0x7FFF, 0x00F8F8F8},
        {16, 0x000000FF, 0x7C00, 0x000000F8},  // red keeps its top five bits
        {16, 0x0000FF00, 0x03E0, 0x0000F800},
        {16, 0x00FF0000, 0x001F, 0x00F80000},
        {16, 0xFF123456, 0x28C2, 0x00103050},
        {32, 0x00332211, 0x00112233, 0x00332211},  // stored 0x00RRGGBB
        {32, 0xFFFFFFFF, 0x00FFFFFF, 0x00FFFFFF},
    };
    for (const auto& c : cases)
    {
        CPixelWorld world;
        ASSERT_TRUE(world.Create(4, 3, c.nDepth));
        SetPixel(&world, 2, 1, c.dwColour);
        DWORD dwStored = 0;
        // Row 1 starts m_nRowBytes past m_pBits and column 2 lies two pixel widths further on;
        // copying nDepth/8 bytes into a zeroed DWORD gives the stored value.
        memcpy(&dwStored, world.m_pBits + world.m_nRowBytes + 2 * (c.nDepth / 8), c.nDepth / 8);
        EXPECT_EQ(c.dwStored, dwStored) << std::hex << c.dwColour;
        EXPECT_EQ(c.dwReadBack, GetPixel(&world, 2, 1)) << std::hex << c.dwColour;
        EXPECT_EQ(0u, GetPixel(&world, 1, 1));
    }
}

TEST(PixelWorld, OutsideTheWorldNothingIsTouched)
{
    // Two rows of three WORDs attached with width 2, so the third WORD of each row is padding that
    // must stay zero.
    WORD pixels[2 * 3];
    memset(pixels, 0, sizeof(pixels));
    CPixelWorld world;
    ASSERT_TRUE(world.Attach(pixels, 2, 2, 3 * sizeof(WORD), 16));
    const int points[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {2, 1}};
    for (const auto& p : points)
    {
        SetPixel(&world, p[0], p[1], 0x00FFFFFF);
        EXPECT_EQ(0u, GetPixel(&world, p[0], p[1]));
    }
    for (WORD w : pixels)
        EXPECT_EQ(0, w);
    SetPixel(nullptr, 0, 0, 1);
    EXPECT_EQ(0u, GetPixel(nullptr, 0, 0));
    EXPECT_FALSE(world.Create(2, 2, 24));
    // Width 4 at 16 bits needs 8 bytes per row, but the stride given is only 4.
    EXPECT_FALSE(world.Attach(pixels, 4, 2, 4, 16));  // rows too short for the width
    EXPECT_EQ(nullptr, LoadPictureFile("/nonexistent.png"));
}
