// The source an archive's bytes are read from: an archive file, an image in memory, or a
// folder standing in for an archive. Owned by the archive manager's list of backing files;
// items point at the file they read from. Main thread only.
#pragma once

#include "platform/CVirtBaseList.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <cstdio>

class CRezMgr;

class CBaseRezFile : public CVirtBaseListItem
{
public:
    // Archive length reported by sources that hold no archive bytes of their own.
    static const uint64_t kNoLength = ~(uint64_t)0;

    explicit CBaseRezFile(CRezMgr* pRezMgr) : m_pRezMgr(pRezMgr) {}
    virtual ~CBaseRezFile() {}

    void ListSlot() override {}

    // Copies dwCount bytes at dwPosition + dwOffset of the archive into pBuffer; the number
    // copied, 0 for a count of 0 or on failure (never a partial count).
    virtual DWORD Read(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, void* pBuffer) = 0;
    // Writes dwCount bytes at dwPosition + dwOffset; the number written, 0 on failure.
    virtual DWORD Write(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, const void* pBuffer) = 0;
    // 1 on success.
    virtual int Open(const char* pszName, BOOL bReadOnly, BOOL bCreate) = 0;
    virtual int Close() = 0;
    virtual int Flush() = 0;
    // 1 while the source is usable; a file that was lost is opened again.
    virtual int Verify() = 0;
    // Number of archive bytes the source holds (reads past it fail), or kNoLength.
    virtual uint64_t GetLength() { return kNoLength; }

    // The dwSize bytes at dwPosition in a new[] block (of at least one byte, so that an empty
    // read gives a block too); null when the bytes lie past GetLength or the read fails, or
    // when memory runs out, which sets *pbNoMemory.
    BYTE* ReadBlock(DWORD dwPosition, DWORD dwSize, bool* pbNoMemory = nullptr);

    CRezMgr* GetRezMgr() const { return m_pRezMgr; }

protected:
    // Stream steps of the sources that read files: each failure asks the manager's DiskError,
    // and goes on while it answers non-zero (Retry); false once it gives up.
    bool Retry();
    // The fopen mode for the open flags; null for bCreate with bReadOnly, which cannot be.
    static const char* OpenMode(BOOL bReadOnly, BOOL bCreate);
    // fopen; null when it fails and DiskError gives up.
    FILE* OpenStream(const char* pszPath, const char* pszMode);
    // Reads (or writes) dwCount bytes at qwTarget of the stream, seeking there first unless
    // bSeek is false (the stream already stands there); a repeated transfer seeks again first.
    bool ReadAt(FILE* pFile, uint64_t qwTarget, DWORD dwCount, void* pBuffer, bool bSeek = true);
    bool WriteAt(FILE* pFile, uint64_t qwTarget, DWORD dwCount, const void* pBuffer);
    bool FlushStream(FILE* pFile);
    // fclose, and pFile set to null; 1 on success, 0 when fclose reported a failure.
    static int CloseStream(FILE*& pFile);

    CRezMgr* m_pRezMgr;

private:
    bool TransferAt(FILE* pFile, uint64_t qwTarget, DWORD dwCount, bool bWrite, void* pIn,
                    const void* pOut, bool bSeek);
};

// The manager's backing files and the folder emulation's single files, in the order added.
class CBaseRezFileList : public CVirtBaseList
{
public:
    CBaseRezFile* GetFirstFile() const { return static_cast<CBaseRezFile*>(GetFirst()); }
    CBaseRezFile* GetLastFile() const { return static_cast<CBaseRezFile*>(GetLast()); }
    static CBaseRezFile* GetNextFile(CBaseRezFile* pFile)
    {
        return static_cast<CBaseRezFile*>(pFile->GetNext());
    }
    static CBaseRezFile* GetPrevFile(CBaseRezFile* pFile)
    {
        return static_cast<CBaseRezFile*>(pFile->GetPrev());
    }
};
