// Where the lower layers send log lines without knowing the log file object that the
// framework builds on top of them. The framework's log implements PrintfV; callers use
// Printf. Implementations serialise their own writes.
#pragma once

#include <cstdarg>

class CZorLogSink
{
public:
    virtual ~CZorLogSink() {}

    // Writes the formatted text; false when nothing was written (log not open, write failed).
    virtual bool PrintfV(const char* pszFormat, va_list args) = 0;

    bool Printf(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, pszFormat);
        bool bResult = PrintfV(pszFormat, args);
        va_end(args);
        return bResult;
    }
};
