// A device back end may use the host stand-ins.
#include "platform/host/CHostWindow.h"
