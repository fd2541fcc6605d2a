// The commands that follow boxes about web links and the e-mail address: offering the
// e-mail capture, posting the address, opening a web link after the connection question
// and launching the link that waits for it. The command table calls them; they take no
// action until the network boxes exist. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Offers the e-mail capture box when the build asks for it.
void ShowEmailCaptureBox();
// The e-mail capture box closed with nResult (a button command).
void PostEmailAddress(int nResult);
// Opens the address in the browser, asking about the connection first when needed.
void OpenWebLink(const char* pszUrl);
// The connection question closed with nResult.
void OnWebLinkQuestion(int nResult);
// Opens the pending link when nResult is OK or Yes.
void LaunchPendingLink(int nResult);
