// The engine root's saved state: the header, one header per saved object, the hook's
// phases, every object's records and the world's part.
#include "orv32/CDynamicMgr.h"
#include "orv32/CFileArchiver.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CMultiSprite.h"
#include "orv32/COrv.h"
#include "orv32/CPlane.h"
#include "orv32/CProg.h"
#include "orv32/CSprite.h"
#include "orv32/CWorldMgr.h"
#include "orv32/OrvStateFormat.h"
#include "platform/CFile.h"

#include <cstring>
#include <ctime>
#include <new>

namespace
{
// The saved objects in the order the map gives them, without DYNF_NOTSAVED ones.
void CollectSaved(CDynamicMgr* pMgr, CPtrArray& array)
{
    // Only the map's values are used, each taken as a CDynamic*, so the saved map must hold
    // nothing else; keys are ignored.
    CMapPtrToPtr& map = pMgr->GetSavedMap();
    POSITION pos = map.GetStartPosition();
    while (pos)
    {
        void* pKey = nullptr;
        void* pValue = nullptr;
        map.GetNextAssoc(pos, pKey, pValue);
        if (!((CDynamic*)pValue)->TestFlags(DYNF_NOTSAVED))
            array.Add(pValue);
    }
}

// Writes dw least significant byte first, independent of host byte order: 0x01020304 is stored as
// 04 03 02 01, and GetU32 reads it back in the same order.
void PutU32(BYTE* p, DWORD dw)
{
    p[0] = (BYTE)dw;
    p[1] = (BYTE)(dw >> 8);
    p[2] = (BYTE)(dw >> 16);
    p[3] = (BYTE)(dw >> 24);
}

DWORD GetU32(const BYTE* p)
{
    return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}

// The save key of a hook-made object: its class's own answer.
int SaveKeyOf(CDynamic* pObj)
{
    // Nonzero only for a hook-made object that is also a CSprite; any other object saves key 0,
    // and LoadState hands that key to the hook when it makes the object again.
    CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
    return pObj->GetType() == ORVTYPE_HOOKOBJECT && pSprite ? pSprite->GetSaveKey() : 0;
}
} // namespace

int COrv::CallHook(CArchiver* pArchiver, int nPhase, LPARAM nA, LPARAM nB)
{
    // Every caller treats 0 as failure, so a save or load without a hook stops at its first hook
    // phase.
    if (!pArchiver || !m_pfnSaveHook)
        return 0;
    return m_pfnSaveHook(this, pArchiver, nPhase, nA, nB);
}

int COrv::SaveState(ORVSAVEHOOK pfnHook, const char* pszFileName, const char* pszStateName, LPARAM nUser)
{
    if (!pszFileName || !*pszFileName || !m_pDynamicMgr)
        return 0;
    // The hook is stored on the root, so it stays in force after this call, and CallHook uses it
    // for every phase below.
    m_pfnSaveHook = pfnHook;
    CFileArchiver ar;
    ar.Init(pszFileName, 0, nUser);
    if (!ar.Open())
        return 0;

    // Collected once, so each of the passes below visits the same objects in the same order.
    CPtrArray objects;
    CollectSaved(m_pDynamicMgr, objects);
    // The header starts zero-filled, and strncpy copies at most STATE_NAME_SIZE - 1 characters, so
    // the name's last byte stays 0 and the name is always terminated.
    BYTE abHeader[STATE_HEADER_SIZE] = {};
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    PutU32(abHeader + SHO_VERSION, STATE_VERSION);
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900.
    PutU32(abHeader + SHO_MONTH, (DWORD)(local.tm_mon + 1));
    PutU32(abHeader + SHO_DAY, (DWORD)local.tm_mday);
    PutU32(abHeader + SHO_YEAR, (DWORD)(local.tm_year + 1900));
    if (pszStateName)
        strncpy((char*)abHeader + SHO_NAME, pszStateName, STATE_NAME_SIZE - 1);
    PutU32(abHeader + SHO_COUNT, (DWORD)objects.GetSize());
    // The serial counter is saved so that LoadState can restore it before it rebuilds the objects.
    PutU32(abHeader + SHO_SERIAL, CDynamic::GetNextSerial());

    // Every step sits in one lambda so that any failure takes the single path to Abandon below.
    auto step = [&]() -> int {
        if (!ar.Write(abHeader, STATE_HEADER_SIZE) || !CallHook(&ar, SERIALIZE_HEADER_WRITTEN, 0, 0))
            return 0;
        CLogicMgr* pLogics = m_pLogicMgr;
        for (int n = 0; n < objects.GetSize(); ++n)
        {
            CDynamic* pObj = (CDynamic*)objects.GetAt(n);
            // An object whose logic is still in LOGIC_STATE_FIRST is run once first, so its record
            // reflects the logic after that run.
            if (pObj->GetLogic() && pObj->GetLogic()->GetState() == LOGIC_STATE_FIRST)
                pObj->RunLogic();
            CLogicData* pData = pObj->GetLogic() ? pObj->GetLogic()->GetDataObject() : nullptr;
            // Empty when the object has no logic or there is no logic manager; LoadState makes
            // objects again by this name, and an object without logic fails that load.
            CString strLogic = pLogics && pObj->GetLogic() ? pLogics->GetLogicName(pObj->GetLogic()) : CString("");
            // Record order: id, serial, type, save key, data key, logic name, x, y, z; LoadState
            // reads the fields in exactly this order, so both must change together.
            if (!ar.WriteS32(pObj->GetID()) || !ar.WriteU32(pObj->GetSerial()) || !ar.WriteS32(pObj->GetType()) ||
                !ar.WriteS32(SaveKeyOf(pObj)) || !ar.WriteS32(pData ? pData->GetSaveKey() : 0) ||
                !ar.WriteText(strLogic, STATE_LOGIC_NAME_SIZE) || !ar.WriteS32(pObj->GetX()) ||
                !ar.WriteS32(pObj->GetY()) || !ar.WriteS32(pObj->GetZ()))
                return 0;
        }
        // Each phase runs as hook first, then every object, then the world: PREPARE, WRITE,
        // AFTER_WRITE.
        if (!CallHook(&ar, SERIALIZE_PREPARE, 0, 0))
            return 0;
        for (int n = 0; n < objects.GetSize(); ++n)
        {
            CDynamic* pObj = (CDynamic*)objects.GetAt(n);
            if (!pObj->Serialize(&ar, SERIALIZE_PREPARE, nUser, (LPARAM)pObj))
                return 0;
        }
        if (!m_pWorldMgr->Serialize(&ar, SERIALIZE_PREPARE) || !CallHook(&ar, SERIALIZE_WRITE, 0, 0))
            return 0;
        for (int n = 0; n < objects.GetSize(); ++n)
        {
            CDynamic* pObj = (CDynamic*)objects.GetAt(n);
            // Each WRITE record is preceded by its serial, so LoadState finds the object by serial
            // rather than by position.
            if (!ar.WriteU32(pObj->GetSerial()) || !pObj->Serialize(&ar, SERIALIZE_WRITE, nUser, (LPARAM)pObj))
                return 0;
        }
        if (!m_pWorldMgr->Serialize(&ar, SERIALIZE_WRITE) || !CallHook(&ar, SERIALIZE_AFTER_WRITE, 0, 0))
            return 0;
        for (int n = 0; n < objects.GetSize(); ++n)
        {
            CDynamic* pObj = (CDynamic*)objects.GetAt(n);
            if (!pObj->Serialize(&ar, SERIALIZE_AFTER_WRITE, nUser, (LPARAM)pObj))
                return 0;
        }
        return m_pWorldMgr->Serialize(&ar, SERIALIZE_AFTER_WRITE);
    };
    if (!step())
    {
        ar.Abandon();
        return 0;
    }
    // Close's result is the save's result, so a failure at close still returns 0.
    return ar.Close();
}

// Uses a plain file, not the archiver, and touches no engine state, hook or serial counter.
int COrv::ReadStateHeader(const char* pszFileName, BYTE* pHeader, BYTE* pBuffer, DWORD dwSize)
{
    CFile file;
    if (!pszFileName || !pHeader || !file.Open(pszFileName, CFile::modeRead))
        return 0;
    // A short read gives 0; the comparison turns the read count into 1 or 0.
    int nResult = file.Read(pHeader, STATE_HEADER_SIZE) == STATE_HEADER_SIZE;
    if (nResult && pBuffer && dwSize)
        nResult = file.Read(pBuffer, dwSize) == dwSize;
    file.Close();
    return nResult;
}

int COrv::LoadState(ORVSAVEHOOK pfnHook, const char* pszFileName, LPARAM nUser)
{
    if (!pszFileName || !*pszFileName || !m_pDynamicMgr || !m_pLogicMgr)
        return 0;
    // As in SaveState, the hook stays stored on the root after the call.
    m_pfnSaveHook = pfnHook;
    CFileArchiver ar;
    ar.Init(pszFileName, 1, nUser);
    if (!ar.Open())
        return 0;
    BYTE abHeader[STATE_HEADER_SIZE];
    // The version field is not checked here; the HEADER_READ hook is the only code that sees the
    // header before any object is deleted, and it can refuse the file.
    if (!ar.Read(abHeader, STATE_HEADER_SIZE) ||
        !CallHook(&ar, SERIALIZE_HEADER_READ, nUser, (LPARAM)abHeader))
        return 0;
    DWORD dwCount = GetU32(abHeader + SHO_COUNT);
    // Every object needs its header and its serial at least.
    if ((unsigned long long)dwCount * (STATE_OBJECT_HEADER_SIZE + 4) > ar.GetSize())
        return 0;
    CDynamic::SetNextSerial(GetU32(abHeader + SHO_SERIAL));
    // From here on, a failure leaves the engine with only the objects made so far.
    m_pDynamicMgr->Clear();

    for (DWORD n = 0; n < dwCount; ++n)
    {
        int nID, nType, nKey, nDataKey, nX, nY, nZ;
        DWORD dwSerial;
        char szLogic[STATE_LOGIC_NAME_SIZE];
        if (!ar.ReadS32(nID) || !ar.ReadU32(dwSerial) || !ar.ReadS32(nType) || !ar.ReadS32(nKey) ||
            !ar.ReadS32(nDataKey) || !ar.ReadText(szLogic, STATE_LOGIC_NAME_SIZE) || !ar.ReadS32(nX) ||
            !ar.ReadS32(nY) || !ar.ReadS32(nZ))
            return 0;
        // A serial of 0, or one already present, means a damaged or duplicated record.
        if (dwSerial == 0 || m_pDynamicMgr->FindSaved(dwSerial))
            return 0;
        // The counter points at the saved serial only for the creation below, then goes back to
        // the header's value, so later new objects continue from the saved next serial.
        DWORD dwNext = CDynamic::GetNextSerial();
        CDynamic::SetNextSerial(dwSerial);
        CDynamic* pObj = nullptr;
        // A type outside the four handled ones leaves pObj null, and the load fails. A prog is
        // made from z alone; x and y are read but unused.
        if (nType == ORVTYPE_SPRITE)
            pObj = m_pDynamicMgr->CreateByLogicName(nID, nX, nY, nZ, szLogic, 0);
        else if (nType == ORVTYPE_PROG)
            pObj = m_pDynamicMgr->CreateProgByLogicName(nID, nZ, szLogic, 0);
        else if (nType == ORVTYPE_MULTISPRITE)
            pObj = m_pDynamicMgr->CreateMultiSpriteByLogicName(nID, nX, nY, nZ, szLogic, 0);
        else if (nType == ORVTYPE_HOOKOBJECT)
        {
            // An object of the program's own class: the hook makes it, the manager admits it.
            CDynamic* pMade = nullptr;
            // The hook receives the object's class key from the file and the address to store the
            // new object into.
            if (CallHook(&ar, SERIALIZE_MAKE_OBJECT, nKey, (LPARAM)&pMade) && pMade)
            {
                pMade->SetID(nID);
                if (m_pDynamicMgr->InitAndAdd(pMade, nX, nY, nZ, szLogic, 0))
                    pObj = pMade;
            }
            // A made object that the manager refused is deleted here; once it has been added, the
            // manager holds it.
            if (!pObj)
                delete pMade;
        }
        CDynamic::SetNextSerial(dwNext);
        if (!pObj || !pObj->GetLogic())
            return 0;
        // A data key of 0 means the logic has no data object; any other key asks the hook to make
        // one.
        if (nDataKey)
        {
            CLogicData* pData = nullptr;
            if (!CallHook(&ar, SERIALIZE_MAKE_DATA, nDataKey, (LPARAM)&pData) || !pData)
                return 0;
            pObj->GetLogic()->SetDataObject(pData);
        }
    }

    // BEFORE_READ visits objects in map order, which need not match the file's order; the READ
    // pass below therefore goes by serial.
    CPtrArray objects;
    CollectSaved(m_pDynamicMgr, objects);
    if (!CallHook(&ar, SERIALIZE_BEFORE_READ, nUser, (LPARAM)abHeader))
        return 0;
    for (int n = 0; n < objects.GetSize(); ++n)
        if (!((CDynamic*)objects.GetAt(n))->Serialize(&ar, SERIALIZE_BEFORE_READ, nUser, (LPARAM)objects.GetAt(n)))
            return 0;
    if (!m_pWorldMgr->Serialize(&ar, SERIALIZE_BEFORE_READ) ||
        !CallHook(&ar, SERIALIZE_READ, nUser, (LPARAM)abHeader))
        return 0;
    for (DWORD n = 0; n < dwCount; ++n)
    {
        DWORD dwSerial;
        if (!ar.ReadU32(dwSerial))
            return 0;
        CDynamic* pObj = m_pDynamicMgr->FindSaved(dwSerial);
        if (!pObj || !pObj->GetLogic() || !pObj->Serialize(&ar, SERIALIZE_READ, nUser, (LPARAM)pObj))
            return 0;
    }
    if (!m_pWorldMgr->Serialize(&ar, SERIALIZE_READ) ||
        !CallHook(&ar, SERIALIZE_AFTER_READ, nUser, (LPARAM)abHeader))
        return 0;
    // Collected again because the READ phase may change which objects the saved map holds.
    objects.RemoveAll();
    CollectSaved(m_pDynamicMgr, objects);
    for (int n = 0; n < objects.GetSize(); ++n)
        if (!((CDynamic*)objects.GetAt(n))->Serialize(&ar, SERIALIZE_AFTER_READ, nUser, (LPARAM)objects.GetAt(n)))
            return 0;
    if (!m_pWorldMgr->Serialize(&ar, SERIALIZE_AFTER_READ))
        return 0;
    // Close's result is not checked; by this point every phase has already succeeded.
    ar.Close();
    if (CPlane* pMain = m_pWorldMgr->GetMainPlane())
        pMain->SleepFar();
    return 1;
}
