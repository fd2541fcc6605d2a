// The option values that start-up reads, with their initial values. Until the settings
// and profiles land, only "Display"/"FullScreen" is read and nothing is written.
// Main thread only.
#pragma once

extern int g_nMusicVolume;
extern int g_nEffectsVolume;
extern bool g_bDisableAllAudio;
extern bool g_bDisableFreqControl;
extern bool g_bForceAudioDS;
extern bool g_bConvertSoundsTo8Bit;
extern bool g_bConvertSounds44to22;
extern bool g_bDisableSysMemToVid;
extern bool g_bFullScreen32Bit;
extern bool g_bPreLoadAllImages;
extern bool g_bDisableWaterEffects;

// Puts every option back to its initial value.
void ResetShellOptions();
