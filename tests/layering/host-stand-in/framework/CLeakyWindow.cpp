// A framework file that reaches past the Windows-style headers into a host stand-in.
#include "platform/WinMessages.h"
#include "platform/host/CHostWindow.h"
