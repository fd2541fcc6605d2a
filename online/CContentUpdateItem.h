// One item of a content-update reply: its id and the action and data texts the content
// service sent with it. Owned by CContentUpdateClient's item list, which deletes it; the
// texts belong to the item. Main thread only.
#pragma once

#include "lib/ZorStd/CZorBaseList.h"

#include <cstddef>
#include <cstdint>

class CContentUpdateItem : public CZorBaseListElem
{
public:
    CContentUpdateItem() : m_nId(-1), m_pszAction(nullptr), m_pszData(nullptr) {}
    ~CContentUpdateItem() { Clear(); }

    // Replace a text with a copy of the nLength bytes at p (null clears it). False (the
    // text then cleared) when memory runs out.
    bool SetAction(const char* p, size_t nLength);
    bool SetData(const char* p, size_t nLength);
    // The same for a terminated text.
    bool SetAction(const char* pszAction);
    bool SetData(const char* pszData);
    // Frees both texts; the id stays.
    void Clear();

    // -1 for none.
    int64_t m_nId;
    // Null for none.
    const char* GetAction() const { return m_pszAction; }
    const char* GetData() const { return m_pszData; }

private:
    CContentUpdateItem(const CContentUpdateItem&);
    CContentUpdateItem& operator=(const CContentUpdateItem&);

    static bool Replace(char*& rpszText, const char* p, size_t nLength);

    char* m_pszAction;
    char* m_pszData;
};
