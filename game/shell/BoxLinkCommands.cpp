// Until the network boxes exist there is no capture box, no post and no pending link:
// each command is accepted and does nothing.
#include "game/shell/BoxLinkCommands.h"

void ShowEmailCaptureBox()
{
}

void PostEmailAddress(int)
{
}

void OpenWebLink(const char*)
{
}

void OnWebLinkQuestion(int)
{
}

void LaunchPendingLink(int)
{
}
