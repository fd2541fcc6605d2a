// A lock of one object's own: the state that an object shares between the main thread and
// its worker thread lives under it (one region per object, never one for the process).
// Created by Create and deleted by Delete (the destructor deletes a created region); it is
// recursive: a thread that holds it may enter again and leaves as often as it entered.
// Any thread may enter it; whoever holds it must not block on anything slow (network,
// disk, another thread's progress), since the other side waits for it.
#pragma once

class CCriticalRegion
{
public:
    CCriticalRegion();
    ~CCriticalRegion();

    // False when the region exists already or no memory is left for it.
    bool Create();
    // Only when no thread holds the region or can still enter it.
    void Delete();
    bool IsCreated() const { return m_pImpl != nullptr; }

    // Both do nothing for a region that was not created.
    void Enter();
    void Leave();

private:
    CCriticalRegion(const CCriticalRegion&);
    CCriticalRegion& operator=(const CCriticalRegion&);

    struct Impl;
    Impl* m_pImpl;
};

// Holds a region for the lifetime of a scope.
class CCriticalRegionScope
{
public:
    explicit CCriticalRegionScope(CCriticalRegion& region) : m_region(region) { m_region.Enter(); }
    ~CCriticalRegionScope() { m_region.Leave(); }

private:
    CCriticalRegionScope(const CCriticalRegionScope&);
    CCriticalRegionScope& operator=(const CCriticalRegionScope&);

    CCriticalRegion& m_region;
};
