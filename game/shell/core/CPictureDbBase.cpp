/*
 * Keeps the single registered picture-databases object; a new registration, or null, replaces it.
 */
#include "game/shell/core/CPictureDbBase.h"

namespace
{
CPictureDbBase* s_pPictureDatabases = nullptr;
} // namespace

void RegisterPictureDatabases(CPictureDbBase* pDatabases)
{
    s_pPictureDatabases = pDatabases;
}

CPictureDbBase* GetPictureDatabases()
{
    return s_pPictureDatabases;
}
