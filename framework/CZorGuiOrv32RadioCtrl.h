// A check box drawn from an engine image set (frames 1 unchecked, 2 checked, 3 disabled,
// 4 hilited while unchecked or flash on), stamped through the fixed-object manager at its
// centre; clicks play "GAME_BUTTONCLICK". The NoUp form cannot be unchecked by a click.
// The engine and set are not owned. Main thread.
#pragma once

#include "framework/CZorGuiRadioCtrl.h"

class COrv;
class CImageSet;

class CZorGuiOrv32RadioCtrl : public CZorGuiRadioCtrl
{
public:
    CZorGuiOrv32RadioCtrl();
    ~CZorGuiOrv32RadioCtrl() override;

    using CZorGuiRadioCtrl::Create;
    // False without engine, set or first image.
    virtual bool Create(int nId, int nCenterX, int nCenterY, int nOffCommand, int nOnCommand,
                        COrv* pOrv, CImageSet* pImageSet, int nSoundFlag, DWORD dwFlags);
    virtual bool CreateByName(int nId, int nCenterX, int nCenterY, int nOffCommand,
                              int nOnCommand, COrv* pOrv, const char* pszImageSet,
                              int nSoundFlag, DWORD dwFlags);
    void Term() override;
    void Clear() override;
    bool Draw() override;
    bool PlayClickSound() override;

protected:
    COrv* m_pOrv;
    CImageSet* m_pImageSet;
};

class CZorGuiOrv32RadioCtrlNoUp : public CZorGuiOrv32RadioCtrl
{
public:
    ~CZorGuiOrv32RadioCtrlNoUp() override {}
    // A checked one takes the press and changes nothing.
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
};
