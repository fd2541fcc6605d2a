// The files the sound tools write: 16-bit mono WAV, and Ogg Vorbis through libvorbisenc
// carrying the "ORIGSIZE" comment (bytes of 16-bit samples) that the game's decoder sizes
// its buffer by. Build-time tool code; single-threaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
// Quality of the Vorbis encoder (-0.1..1).
const float kOggQuality = 0.3f;

std::vector<uint8_t> MakeWav16(const std::vector<int16_t>& samples, int nRate);
// False with a message when the encoder refuses.
bool MakeOggVorbis(const std::vector<int16_t>& samples, int nRate, std::vector<uint8_t>& out,
                   std::string& strError);

bool ReadTextFile(const std::string& strPath, std::string& strText, std::string& strError);
// Writes under a temporary name and renames, so a failure leaves no partial file.
bool WriteFileAtomic(const std::string& strPath, const std::vector<uint8_t>& data, std::string& strError);
} // namespace content
