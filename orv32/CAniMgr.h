// The engine's animations by name, loaded from ANI items one at a time or a whole archive
// directory tree at once. Owned by the engine root; owns its animations. Main thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "platform/CMapStringToPtr.h"
#include "platform/CString.h"

class CAni;
class CAniFrame;
class CRezDir;
class CRezItm;
class CSound;

// Names of animations loaded from a directory tree are built in a buffer of this many
// characters; a longer name is refused.
const int kAniNameBufferChars = 256;

class CAniMgr : public COrvObj
{
public:
    CAniMgr(COrv* pRoot, int nID, DWORD dwFlags);
    ~CAniMgr() override;

    int Init() override { return 1; }
    // Deletes every animation.
    void Term() override;

    // Loads every "ANI" item of the directory and its subdirectories under names built from
    // the prefix, the separator and the directory and item names; an item whose name would
    // not fit the name buffer is skipped. The number loaded.
    int LoadFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator);
    // Loads one "ANI" item and files it under the name, replacing (and deleting) an
    // animation of that name. Null when the item does not load.
    CAni* AddFromRezItem(const char* pszName, CRezItm* pItem);
    CAni* AddFromRezItemByName(CRezItm* pItem);
    CAni* LoadFromFile(const char* pszName, const char* pszPath);
    // Files an animation (owned from here on), replacing (and deleting) one of that name.
    // Every deletion lets the sprites playing the animation go of it first (their
    // programs stop), whether they are live, asleep or children of a multi-sprite.
    void Add(const char* pszName, CAni* pAni);

    CAni* Find(const char* pszName) const;
    // The name it is filed under; empty when none.
    CString FindName(const CAni* pAni) const;
    BOOL HasPrefix(const char* pszPrefix) const;
    int GetCount() const { return m_mapAnis.GetCount(); }

    // Nothing when the animation is not filed.
    void Delete(CAni* pAni);
    // Deletes every animation whose name begins with prefix + separator; the number
    // deleted.
    int DeleteByPrefix(const char* pszPrefix, const char* pszSeparator);
    void DeleteAll();
    // Clears the sound, which is being deleted, from every frame of every animation, so
    // that a frame naming it plays nothing instead of a deleted sound.
    void ForgetSound(const CSound* pSound);
    // A sound was filed under the name (new or in place of a deleted one): every frame that
    // names it plays it from now on.
    void AdoptSound(const char* pszName, CSound* pSound);

private:
    // Every sprite playing pAni (null: any animation) lets go of it.
    void ReleaseFromSprites(const CAni* pAni);
    void ForEachFrame(void (*pfn)(CAniFrame* pFrame, void* pContext), void* pContext);
    // Released from the sprites, then deleted.
    void Destroy(CAni* pAni);

    CMapStringToPtr m_mapAnis;
};
