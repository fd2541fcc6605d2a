/*
 * Instantiates CMapBase for pointer associations once; GetValueAt turns absence into null.
 */
#include "platform/CMapPtrToPtr.h"

template class CMapBase<CMapPtrAssoc>;

void* CMapPtrToPtr::GetValueAt(void* key) const
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    return pAssoc != nullptr ? pAssoc->value : nullptr;
}
