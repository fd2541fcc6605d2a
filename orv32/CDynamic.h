// A dynamic engine object: a visual with depth z, a serial number, its own logic (called
// once a frame by the logic pass), secondary hit, touch and collide logics, boxes and
// general words for logic functions. Owned by the dynamic-object manager once inserted.
// The general words are pointer-sized in memory; saved state keeps their low 32 bits.
// Main thread only.
#pragma once

#include "orv32/CThingItem.h"
#include "orv32/CVisual.h"
#include "platform/CString.h"
#include "platform/POSITION.h"

class CLogic;
class CVirtPage;
class CViewPage;
class CArchiver;

// Numbered general words 1..20 and extra words 0..7.
#define DYN_GENERAL_WORDS 20
#define DYN_EXTRA_WORDS 8
// General words with a fixed meaning.
#define DYNW_TYPEBITS 2
#define DYNW_HITMASK 3
#define DYNW_TOUCHMASK 4
#define DYNW_BLOCKMASK 5
#define DYNW_START_X 9
#define DYNW_START_Y 10
#define DYNW_START_Z 11
#define DYNW_DAMAGE 16
#define DYNW_HITPOINTS 18
// Init sets words 6 and 7 to this.
#define DYN_WORD6_7_START 10

// The object's entry in the object grid.
typedef CThingItem CDynamicGridLink;

class CDynamic : public CVisual
{
public:
    // Takes the next serial and makes the own logic (state 0); not placed.
    CDynamic(COrv* pRoot, int nID, DWORD dwFlags);
    ~CDynamic() override;

    // Has a logic and passes the COrvObj test.
    BOOL IsValid() override;
    // Deletes the logic and the three secondary logics.
    void Term() override;
    using CVisual::Init;
    // 0 when pLogic is null or has no function; see the logic pass for what it sets.
    virtual int Init(int nX, int nY, int nZ, CLogic* pLogic);

    // ---- Drawing slots; a dynamic object draws nothing unless its class does ----
    virtual void Draw(CVirtPage* pPage) { (void)pPage; }
    virtual void EraseOld(CVirtPage* pPage, CVirtPage* pBackground)
    {
        (void)pPage;
        (void)pBackground;
    }
    virtual void CopyDirtyRect(CVirtPage* pDest, CVirtPage* pSource)
    {
        (void)pDest;
        (void)pSource;
    }
    virtual void PresentDirtyRect(CViewPage* pView, CVirtPage* pPage)
    {
        (void)pView;
        (void)pPage;
    }
    // Saves or restores the object's record, its logic and the logic's data object for the
    // phase of a state save or load; 0 on any failure. nA is the caller's user value.
    virtual int Serialize(CArchiver* pArchiver, int nPhase, LPARAM nA, LPARAM nB);

    CLogic* GetLogic() const { return m_pLogic; }
    int GetZ() const { return m_nZ; }
    // Only stores the depth: the object keeps its place in the list, and so its drawing
    // and logic order, until it is re-sorted. A caller that wants the new order sets
    // DYNF_RESORT too; the logic pass then moves the object once every logic has run.
    void SetZ(int nZ) { m_nZ = nZ; }
    DWORD GetSerial() const { return m_dwSerial; }
    void Kill() { AddFlags(DYNF_DELETE); }
    POSITION GetListPosition() const { return m_posList; }
    void SetListPosition(POSITION pos) { m_posList = pos; }

    // Calls the logic function once.
    void RunLogic();
    // 0 without a logic; else runs it in nState and puts the old state back unless the
    // function changed it. 1.
    int RunLogicWithState(int nState);

    // 0 for a null logic; else (re)initialises the secondary logic from its function.
    int SetHitLogic(CLogic* pLogic) { return SetSecondary(m_pHitLogic, pLogic); }
    int SetTouchLogic(CLogic* pLogic) { return SetSecondary(m_pTouchLogic, pLogic); }
    int SetCollideLogic(CLogic* pLogic) { return SetSecondary(m_pCollideLogic, pLogic); }
    int SetHitLogicByName(const char* pszName);
    int SetTouchLogicByName(const char* pszName);
    int SetCollideLogicByName(const char* pszName);
    CLogic* GetHitLogic() const { return m_pHitLogic; }
    CLogic* GetTouchLogic() const { return m_pTouchLogic; }
    CLogic* GetCollideLogic() const { return m_pCollideLogic; }
    // The object that last hit or touched this one.
    CDynamic* GetHitPartner() const { return m_pHitPartner; }
    void SetHitPartner(CDynamic* p) { m_pHitPartner = p; }
    CDynamic* GetTouchPartner() const { return m_pTouchPartner; }
    void SetTouchPartner(CDynamic* p) { m_pTouchPartner = p; }
    CDynamic* GetCollidePartner() const { return m_pCollidePartner; }
    void SetCollidePartner(CDynamic* p) { m_pCollidePartner = p; }

    // General words 1..DYN_GENERAL_WORDS; 0 (and no effect) outside.
    LPARAM GetWord(int nNumber) const;
    void SetWord(int nNumber, LPARAM nValue);
    // Extra words 0..DYN_EXTRA_WORDS-1.
    LPARAM GetExtraWord(int nIndex) const;
    void SetExtraWord(int nIndex, LPARAM nValue);
    int GetTypeBits() const { return (int)GetWord(DYNW_TYPEBITS); }
    const CString& GetName() const { return m_strName; }
    void SetName(const char* pszName) { m_strName = pszName ? pszName : ""; }

    RECT& GetWorldBox() { return m_rcWorldBox; }
    RECT& GetHitBox() { return m_rcHitBox; }
    RECT& GetBodyBox() { return m_rcBodyBox; }
    COrvDrawRecord& GetOldDrawRecord() { return m_oldDraw; }
    CDynamicGridLink& GetGridLink() { return m_grid; }
    CDynamic* GetLink() const { return m_pLink; }
    void SetLink(CDynamic* p) { m_pLink = p; }

    // The serial the next object takes (saved with the engine's state).
    static DWORD GetNextSerial();
    static void SetNextSerial(DWORD dwSerial);

private:
    int SetSecondary(CLogic*& pSlot, CLogic* pFrom);
    void DeleteSecondaries();

protected:
    int m_nZ;
    POSITION m_posList;
    CLogic* m_pLogic;
    CLogic* m_pHitLogic;
    CDynamic* m_pHitPartner;
    CLogic* m_pTouchLogic;
    CDynamic* m_pTouchPartner;
    CLogic* m_pCollideLogic;
    CDynamic* m_pCollidePartner;
    CDynamic* m_pLink;
    CDynamicGridLink m_grid;
    COrvDrawRecord m_oldDraw;
    CString m_strName;
    LPARAM m_anWords[DYN_GENERAL_WORDS];
    RECT m_rcWorldBox;
    RECT m_rcHitBox;
    RECT m_rcBodyBox;
    LPARAM m_anExtra[DYN_EXTRA_WORDS];
    DWORD m_dwLinkSerial;
    DWORD m_dwSerial;
};
