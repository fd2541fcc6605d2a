// A list of texts on the intrusive list; each node holds a heap copy of its text. The list
// frees the nodes and texts it owns when they are removed and when it is destroyed.
// Not locked.
#pragma once

#include "lib/ZorStd/CZorBaseList.h"

class CZorStringListElem : public CZorBaseListElem
{
public:
    CZorStringListElem() : m_pszString(nullptr) {}

    const char* GetString() const { return m_pszString; }

    char* m_pszString; // heap copy made by CZorStringList::Add
};

class CZorStringList : public CZorBaseList
{
public:
    // Owns its nodes and their texts.
    CZorStringList();
    // bOwnNodes decides whether removal frees the nodes; the texts are always owned.
    explicit CZorStringList(bool bOwnNodes);
    ~CZorStringList();

    // First node, newest first, whose text equals pszString ignoring letter case; or null.
    CZorStringListElem* Find(const char* pszString) const;
    // Adds a copy of the text at the head. 0 for a null text or no memory, else 1.
    int Add(const char* pszString);
    // Unlinks the node (null does nothing) and frees what the list owns of it.
    void Remove(CZorStringListElem* pElem);
    // Empties the list; does nothing when the list does not own its nodes.
    void RemoveAll();

    CZorStringListElem* GetFirst() const { return (CZorStringListElem*)m_pHead; }
    CZorStringListElem* GetLast() const { return (CZorStringListElem*)m_pTail; }

private:
    bool m_bOwnNodes;
    bool m_bOwnStrings;
};
