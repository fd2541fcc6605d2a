// The commands that follow boxes about web links and the e-mail address: offering the
// e-mail capture, posting the address, opening a web link after the connection check
// and launching the link that waits for it. The command table calls them. Main thread
// only.
#pragma once

#include "platform/WinTypes.h"

// The pause between a failed connection check and the no-connection box.
const DWORD kNoNetBoxDelayMs = 100;
// The longest form text the e-mail post sends.
const int kEmailPostTextLength = 512;
// The e-mail post's queue settings: plain, and redundant (more patient) when the build
// asks for it.
const DWORD kEmailPostFlags = 15;
const int kEmailPostTimeoutSeconds = 60;
const int kEmailPostTries = 1;
const DWORD kRedundantEmailPostFlags = 0;
const int kRedundantEmailPostTimeoutSeconds = 180;
const int kRedundantEmailPostTries = 3;
const int kEmailPostRetryInterval = 60;

// Opens the e-mail capture box when the build asks for it, and notes that it was shown.
void ShowEmailCaptureBox();
// The e-mail capture box closed with nResult: a submitted address is posted once.
void PostEmailAddress(int nResult);
// Opens the address in the browser, checking the connection first unless the player said
// the machine is always connected or a check succeeded in this run. Nothing for a null or
// empty address; an address longer than kMaxUrlLength is refused (logged).
void OpenWebLink(const char* pszUrl);
// The connection check ended with nResult: OK opens the pending link, anything else
// shows the no-connection box after kNoNetBoxDelayMs.
void OnWebLinkQuestion(int nResult);
// Opens the no-connection box when a link waits and "always connected" is off.
void ShowNoNetIfLinkPending();
// Opens the pending link when nResult is OK or Yes; any other result drops it.
void LaunchPendingLink(int nResult);

// The link waiting for the connection check ("" for none).
const char* GetPendingWebLink();
// Forgets the pending link and the run's confirmed connection (start of a run, tests).
void ResetWebLinkState();

// Percent-encodes the text as a form value (letters, digits and "-._*" stay, a blank
// becomes '+'). False, with an empty buffer, when it does not fit nSize bytes.
bool EncodeFormValue(const char* pszText, char* pszOut, int nSize);
