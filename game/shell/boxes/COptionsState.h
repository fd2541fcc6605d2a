// The options box: six check boxes (full screen, gameplay tips, water effects off, world
// records off, always and never download), live volume sliders for the effects and the
// music, a button that asks to clear the local high scores, OK and Cancel. Everything but
// the volumes is held in the box and applied on OK; the volumes change at once and Cancel
// puts back the ones the box opened with. Made and deleted by the state manager; main thread.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"

class CMessageBoxRadioCtrl;
class CMessageBoxSliderCtrl;

// The command every close of the box posts, with the result (OK, Cancel or the clear
// request) as its value.
const UINT kCmdOptionsClosed = 42054;
const UINT kCmdClearHighScores = 42162;

// The box's own commands: check boxes (on / off), slider press, move and release.
const UINT kCmdFullScreenOn = 42061;
const UINT kCmdFullScreenOff = 42055;
const UINT kCmdShowTipsOn = 42208;
const UINT kCmdShowTipsOff = 42207;
const UINT kCmdWaterOffOn = 44211;
const UINT kCmdWaterOffOff = 44212;
const UINT kCmdWorldRecordsOffOn = 42163;
const UINT kCmdWorldRecordsOffOff = 42164;
const UINT kCmdAlwaysDownloadOn = 42196;
const UINT kCmdAlwaysDownloadOff = 42195;
const UINT kCmdNeverDownloadOn = 42198;
const UINT kCmdNeverDownloadOff = 42197;
const UINT kCmdEffectsPress = 42112;
const UINT kCmdEffectsMove = 42114;
const UINT kCmdEffectsRelease = 42113;
const UINT kCmdMusicPress = 42115;
const UINT kCmdMusicMove = 42117;
const UINT kCmdMusicRelease = 42116;

// The options box's frame of the box pictures.
const int kOptionsBoxFrame = 4;
// Check boxes: centre x and the centre y of each row from the box's corner, and how far
// each clickable rectangle reaches right over its label.
const int kOptionsCheckX = 80;
enum EOptionsCheck
{
    OPTIONS_CHECK_FULLSCREEN,
    OPTIONS_CHECK_SHOWTIPS,
    OPTIONS_CHECK_WATEROFF,
    OPTIONS_CHECK_WORLDRECORDSOFF,
    OPTIONS_CHECK_ALWAYSDOWNLOAD,
    OPTIONS_CHECK_NEVERDOWNLOAD,
    OPTIONS_CHECK_COUNT
};
extern const int kOptionsCheckY[OPTIONS_CHECK_COUNT];
extern const int kOptionsCheckLabelWidth[OPTIONS_CHECK_COUNT];
// The clear-scores button's centre y; its x is the box's half width + 1.
const int kOptionsClearScoresY = 270;
// Slider tracks from the box's corner: x range, the two lines, the track picture's centre x.
const int kOptionsSliderLeft = 61;
const int kOptionsSliderRight = 313;
const int kOptionsEffectsSliderY = 333;
const int kOptionsMusicSliderY = 401;
const int kOptionsSliderTrackX = 187;

class COptionsState : public CMessageBoxState
{
public:
    COptionsState();
    ~COptionsState() override;

    // Pushes the box (box pattern): true and nothing else while a box is up, else the
    // push's result.
    static bool Show(bool bDarken);

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    // True for each of the box's commands, false for any other.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // The full-screen box follows the real screen mode, then the box is drawn again.
    bool Redraw(bool bNoPresent) override;
    bool CreateControls() override;
    // The picture and the controls; the texts are part of the picture.
    bool DrawBox(bool bRedraw) override;

    // Reads the settings into the box: everything, or only the screen mode.
    void Load(bool bOnlyScreenMode);

    int GetEffectsVolume() const { return m_nEffectsVolume; }
    int GetMusicVolume() const { return m_nMusicVolume; }
    CMessageBoxRadioCtrl* GetCheck(int nWhich) const;
    CMessageBoxSliderCtrl* GetEffectsSlider() const { return m_pEffectsSlider; }
    CMessageBoxSliderCtrl* GetMusicSlider() const { return m_pMusicSlider; }

private:
    // Settings from the held flags, in the order the rest of the game expects them.
    void Apply();
    // Result, one more frame, the screen under redrawn, pop, then 42054 with the result.
    // The box is deleted when this returns.
    static void Close(COptionsState* pBox, int nResult, bool bDrawControls);

    CMessageBoxRadioCtrl* m_apChecks[OPTIONS_CHECK_COUNT];
    CMessageBoxSliderCtrl* m_pMusicSlider;
    CMessageBoxSliderCtrl* m_pEffectsSlider;
    int m_nEffectsVolume;
    int m_nMusicVolume;
    int m_nEffectsVolumeAtOpen;
    int m_nMusicVolumeAtOpen;
    bool m_bWorldRecordsOff;
    bool m_bFullScreenWanted;
    bool m_bFullScreenNow;
    bool m_bShowTips;
    bool m_bWaterOff;
    bool m_bAlwaysDownload;
    bool m_bNeverDownload;
};
