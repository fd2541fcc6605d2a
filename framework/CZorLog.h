// The program's log file: one global instance, opened at start-up when logging is on and
// closed last. Writes from any thread run inside the process-wide critical section, so a
// line is never mixed with another. Open and Close belong to the main thread. In flush
// mode every Printf leaves its text in the file (closed and reopened) before it returns.
#pragma once

#include "platform/CZorLogSink.h"

#include <cstdio>

class CZorLog : public CZorLogSink
{
public:
    // Longest path the log keeps for reopening.
    static const int kMaxPath = 255;

    CZorLog();
    ~CZorLog();

    // Opens (creating when missing) the file for appending. False when already open, the
    // path is null, empty or longer than kMaxPath characters, or the file cannot be opened.
    bool Open(const char* pszPath, bool bFlushMode);
    void Close();
    bool IsOpen() const { return m_bOpen; }

    // Printf (inherited) formats through PrintfV. False when the log is not open, has lost
    // its file (a failed reopen in flush mode) or the formatted write failed.
    bool PrintfV(const char* pszFormat, va_list args) override;

    // Writes the text as it is, never as a format. False when nothing was written (not
    // open, no file, a null or empty text, or a failed write). In flush mode it flushes.
    bool Write(const char* pszText);

private:
    CZorLog(const CZorLog&);
    CZorLog& operator=(const CZorLog&);

    bool m_bOpen;
    FILE* m_pFile; // null after a failed reopen
    bool m_bFlushMode;
    char m_szPath[kMaxPath + 1];
};
