// The process-wide critical section that the main thread, the background posting task and
// the log share. It is recursive: a thread that holds it may enter again, and must leave as
// often as it entered. Every ThreadBeginCritical pairs with one ThreadEndCritical on the
// same thread.
#pragma once

void ThreadBeginCritical();
void ThreadEndCritical();

// Holds the critical section for the lifetime of a scope.
class CThreadCriticalScope
{
public:
    CThreadCriticalScope() { ThreadBeginCritical(); }
    ~CThreadCriticalScope() { ThreadEndCritical(); }

private:
    CThreadCriticalScope(const CThreadCriticalScope&);
    CThreadCriticalScope& operator=(const CThreadCriticalScope&);
};
