// What shows a running dialog: the framework draws it as a panel in the game's window
// with surfaces and fonts; without a renderer nothing is shown (tests). Registered with
// SetDialogRenderer (WinDialogs.h); the caller keeps ownership. Main thread only.
#pragma once

class CDialog;

class CDialogRenderer
{
public:
    virtual ~CDialogRenderer() {}

    // Before the dialog is first shown; may move the dialog (CDialog::SetOrigin).
    virtual void Open(CDialog* pDialog) = 0;
    // Shows the dialog as it is now.
    virtual void Draw(CDialog* pDialog) = 0;
    // After the dialog ended, before it is destroyed: gives the area back.
    virtual void Close(CDialog* pDialog) = 0;
};
