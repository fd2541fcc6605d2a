// The scrambler for save data and server messages. "zorenc1" turns bytes into lower-case
// letter text with a checksum; "simpbin" scrambles bytes one for one without a check. Both
// share one frozen table set (key 0; every other key fails) and wrap their result in an
// "action=decrypt&..." request. Stateless: safe on any thread. Results: 1 success, 0 failure.
#pragma once

#include "platform/WinTypes.h"

// zorenc1 ---------------------------------------------------------------------------------

// Scrambles nLength bytes (at least 1) into 2 * nLength + 2 letters and a NUL. Needs a
// capacity of at least 2 * nLength + 4.
int ZorEncEncode(const BYTE* pData, int nLength, char* pszOut, int nCapacity, int nKey);
// The same for a NUL-terminated text (its string length, at least 1).
int ZorEncEncode(const char* pszText, char* pszOut, int nCapacity, int nKey);

// Unscrambles the text held in the first nTextLength bytes of pText (ending early at a
// NUL); trailing characters that are not 'a'..'z' are ignored. Writes the data without a
// terminator and its length to *pnOutLength (when given). Fails on a broken checksum (the
// output may then hold part of the data) and when the data would not fit nCapacity.
int ZorEncDecode(const char* pText, int nTextLength, BYTE* pOut, int nCapacity, int* pnOutLength,
                 int nKey);
// The same for a NUL-terminated text into a NUL-terminated result; nCapacity counts the NUL.
int ZorEncDecode(const char* pszText, char* pszOut, int nCapacity, int nKey);

// Writes "action=decrypt&type=zorenc1&key=<key>&data=" and the scrambled text into the
// buffer as one NUL-terminated string. Fails when 2 * length + 4 exceeds the room left
// after the header.
int ZorEncBuildRequest(const char* pszText, char* pszBuffer, int nCapacity, int nKey);
int ZorEncBuildRequest(const BYTE* pData, int nLength, char* pszBuffer, int nCapacity, int nKey);

// A reply that starts with "action=decrypt&" (any case), is longer than that and whose last
// '=' lies beyond it is unscrambled from the letters after that '=': result 1. Any other
// reply, or one that does not unscramble, is copied as plain text (at most nCapacity - 1
// characters and a NUL): result 0. Nothing is written for a null output or a capacity
// below 1.
int ZorEncParseResponse(const char* pszReply, char* pszOut, int nCapacity, int nKey);
// The same into bytes: *pnOutLength gets the decoded length (result 1) or the number of
// plain characters copied (result 0, not counting the NUL).
int ZorEncParseResponse(const char* pszReply, BYTE* pOut, int nCapacity, int* pnOutLength,
                        int nKey);

// simpbin ---------------------------------------------------------------------------------

// Scramble and unscramble nLength bytes (at least 1). pIn and pOut may be the same buffer.
int SimpBinEncode(const BYTE* pIn, BYTE* pOut, int nLength, int nKey);
int SimpBinDecode(const BYTE* pIn, BYTE* pOut, int nLength, int nKey);

// Longest header "action=decrypt&type=simpbin&key=<key>&data=" (with key -2147483648).
const int kSimpBinMaxHeader = 49;

// Writes the header and the scrambled bytes (no terminator) into pBuffer, which must hold
// the header (at most kSimpBinMaxHeader bytes) plus nLength. Returns the bytes written, or
// 0 when the data could not be scrambled.
int SimpBinBuildRequest(const BYTE* pData, BYTE* pBuffer, int nLength, int nKey);

// A reply of more than 15 bytes that starts with "action=decrypt&" (any case) is a scrambled
// one: the bytes after the fourth '=' within its first 64 bytes are unscrambled into pOut.
// The result is 1 when that worked; 0 when the header has fewer than four '=', no byte
// follows or the data exceeds nCapacity (nothing is then written). Any other reply is
// copied unchanged, at most nCapacity bytes, with result 0. *pnOutLength (when given) gets
// the number of bytes written.
int SimpBinParseResponse(const BYTE* pReply, int nReplyLength, BYTE* pOut, int nCapacity, int nKey,
                         int* pnOutLength = nullptr);
