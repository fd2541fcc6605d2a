// The platform layer wraps its own host stand-ins.
#include "platform/host/CHostWindow.h"
