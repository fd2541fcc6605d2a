// The option values that start-up reads.
#include "game/shell/ShellOptions.h"

// These starting values must match the assignments in ResetShellOptions.
int g_nMusicVolume = 100;
int g_nEffectsVolume = 100;
bool g_bDisableAllAudio = false;
bool g_bDisableFreqControl = false;
bool g_bForceAudioDS = false;
bool g_bConvertSoundsTo8Bit = false;
bool g_bConvertSounds44to22 = false;
bool g_bDisableSysMemToVid = false;
bool g_bFullScreen32Bit = true;
bool g_bPreLoadAllImages = false;
bool g_bDisableWaterEffects = true;

// Assigns the same values the definitions above start with, so after a reset these options read as
// at program start. An option added here must be added in both places.
void ResetShellOptions()
{
    g_nMusicVolume = 100;
    g_nEffectsVolume = 100;
    g_bDisableAllAudio = false;
    g_bDisableFreqControl = false;
    g_bForceAudioDS = false;
    g_bConvertSoundsTo8Bit = false;
    g_bConvertSounds44to22 = false;
    g_bDisableSysMemToVid = false;
    g_bFullScreen32Bit = true;
    g_bPreLoadAllImages = false;
    g_bDisableWaterEffects = true;
}
