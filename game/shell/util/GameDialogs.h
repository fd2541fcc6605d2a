// Platform alerts whose texts come from text ids or string resources, and modal dialogs
// built from the dialog templates: a number, a line of text, web links, or the caller's own
// procedure. The dialogs share three static texts (title, prompt, entered string). Main
// thread only; dialogs are modal and run inside the caller.
#pragma once

#include "framework/CZorDialogRenderer.h"
#include "platform/WinDialogs.h"
#include "platform/WinTypes.h"

class CZorWebLinkList;

// Dialog item ids of the number and string dialogs.
const int kDlgItemOk = 1;
const int kDlgItemCancel = 2;
const int kDlgItemPrompt = 1001;
const int kDlgItemNumber = 1002;
const int kDlgItemString = 1021;
// The dialogs' shared texts, terminator included.
const int kDialogTextSize = 256;
// Message box flags of the yes/no question: question icon, Yes and No buttons.
const UINT kMessageBoxYesNoFlags = 36;
// The answer of a text-resource alert whose text resource is missing (as Cancel).
const int kMessageBoxMissingText = 2;

// Alerts. Each returns the box's answer: 1 OK, 2 Cancel, 6 Yes, 7 No.
// The text of pszTextId (at most 510 characters) and the caption of pszCaptionId (at most
// 126, "Quorvel" when the id has no text).
int MessageBoxByTextIds(const char* pszTextId, const char* pszCaptionId, HWND hOwner, UINT uFlags);
int MessageBoxFlags(const char* pszText, const char* pszCaption, HWND hOwner, UINT uFlags);
int MessageBoxYesNo(const char* pszText, const char* pszCaption, HWND hOwner);
// String-resource forms (texts up to 511 characters, captions up to 255); 2 without
// showing anything when a resource is missing.
int MessageBoxYesNoRes(int nTextId, const char* pszCaption, HWND hOwner);
int MessageBoxYesNoRes2(int nTextId, int nCaptionId, HWND hOwner);
int MessageBoxFlagsRes(int nTextId, const char* pszCaption, HWND hOwner, UINT uFlags);
int MessageBoxFlagsRes2(int nTextId, int nCaptionId, HWND hOwner, UINT uFlags);

// Dialogs. Every one gives 0 (null for the string forms) when the name or the owner is
// missing or the dialog cannot run.
// Ends with 0 on OK or Cancel.
int RunSimpleDialog(HINSTANCE hInstance, const char* pszName, HWND hOwner);
// The number typed in item 1002 on OK, 0 on Cancel. A null or empty prompt or title
// leaves the template's text. pszName null: "GET_NUMBER".
int GetNumberDialog(HINSTANCE hInstance, HWND hOwner, const char* pszPrompt, const char* pszTitle,
                    const char* pszName = nullptr);
// 0 for a missing prompt resource, 2 for a missing title resource.
int GetNumberDialogRes(HINSTANCE hInstance, HWND hOwner, int nPromptId);
int GetNumberDialogRes2(HINSTANCE hInstance, HWND hOwner, int nPromptId, int nTitleId);
// The text of item 1021 (at most 255 characters, in the shared string, valid until the
// next string dialog) on OK, null on Cancel. pszInitial (may be null) fills the field
// first. pszName null: "GET_STRING".
const char* GetStringDialog(HINSTANCE hInstance, HWND hOwner, const char* pszPrompt, const char* pszTitle,
                            const char* pszInitial, const char* pszName = nullptr);
// Null for a missing prompt or title resource.
const char* GetStringDialogRes(HINSTANCE hInstance, HWND hOwner, int nPromptId, const char* pszInitial);
const char* GetStringDialogRes2(HINSTANCE hInstance, HWND hOwner, int nPromptId, int nTitleId,
                                const char* pszInitial);
// The links of the web-link dialogs (none in this game: the pointer keeps the idle cursor).
extern CZorWebLinkList g_DialogWebLinks;

// The dialog's mouse input goes to the global web-link list; ends with 0 on OK or Cancel.
int RunWebLinkDialog(HINSTANCE hInstance, const char* pszName, HWND hOwner);
// The dialog's result as the caller's procedure ends it (DialogBox's codes otherwise).
int RunDialog(HINSTANCE hInstance, const char* pszName, HWND hOwner, DLGPROC pfnProc);

// ---- The dialog layer of the game ----
// Loads "dialogs.txt" of the resources folder into the dialog templates unless they hold
// pszNeeded already; true when they hold it afterwards.
bool LoadDialogTemplates(const char* pszNeeded);
// Installs the dialogs of the running game for its whole life (start-up, with the info
// files): the templates, a renderer that draws an open dialog on the engine's view page
// while the game's frames hold still (the engine is busy while it is open), and the
// application loop's input. Without templates the dialogs answer as not run.
void InstallGameDialogs();
void RemoveGameDialogs();

// A dialog renderer whose texts also go to the shell's text-draw log (GameDraw.h), logged
// under the font name given (a literal that outlives it).
class CLoggedDialogRenderer : public CZorDialogRenderer
{
public:
    explicit CLoggedDialogRenderer(const char* pszFontName) : m_pszFontName(pszFontName) {}

protected:
    void Text(const char* pszText, int l, int t, int r, int b, DWORD dwColour, UINT nStyle, int nSize) override;

private:
    const char* m_pszFontName;
};
