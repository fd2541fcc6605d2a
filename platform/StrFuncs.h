// Bounded copy and append into fixed-size character buffers, and the length of a
// length-prefixed string. Stateless; safe from any thread.
#pragma once

// Copies src into dst (strncpy semantics: pads with NUL up to size bytes) and terminates
// at dst[size - 1]; returns dst. size is the whole size of dst; nothing is written when
// size is below 1.
char* StrCopyN(char* dst, const char* src, int size);

// Appends as much of src to the text in dst as fits in size - 1 bytes, terminates, and
// sets dst[size - 1] to NUL; returns dst. size is the whole size of dst, not a count to
// append. Nothing is written when size is below 1.
char* StrCatN(char* dst, const char* src, int size);

// The first byte of a length-prefixed string.
unsigned int StrLength(const unsigned char* p);
