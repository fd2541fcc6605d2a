// The start values of a file's plain globals (numbers, flags, fixed texts, plain records):
// copied when the program starts, put back by Restore. The game starts once a process and
// never restores; tests start it many times in one process, and each start must find what
// the first one found, so every list joins one process-wide chain that RestoreAll walks.
// A file lists its run-wide values in a static CStartValues made right after them (a new
// value joins its file's list). Main thread only.
#pragma once

#include "platform/WinTypes.h"

#include <cstddef>
#include <type_traits>

// One plain global: its address and size.
struct StartValue
{
    void* pValue;
    size_t nSize;
};

template <typename T> StartValue MakeStartValue(T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "only plain values can be put back byte by byte");
    return StartValue{&value, sizeof(T)};
}

class CStartValues
{
public:
    // Copies the listed values as they are now and joins the chain. The list must outlive
    // the object.
    CStartValues(const StartValue* pValues, int nCount);
    template <int N> explicit CStartValues(const StartValue (&values)[N]) : CStartValues(values, N) {}
    // Leaves the chain.
    ~CStartValues();

    CStartValues(const CStartValues&) = delete;
    CStartValues& operator=(const CStartValues&) = delete;

    // Puts every listed value back to its copy.
    void Restore() const;
    // Restore on every list of the chain: every file's values as the program started.
    static void RestoreAll();

private:
    const StartValue* m_pValues;
    int m_nCount;
    BYTE* m_pStart; // the copies, one after the other
    CStartValues* m_pNext;
};
