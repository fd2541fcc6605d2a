// The world manager owned by the engine root: the world's planes and its view. Holds no
// world yet; it keeps the view size given to Init. Main thread only.
#pragma once

#include "orv32/COrvObj.h"

class CWorldMgr : public COrvObj
{
public:
    CWorldMgr(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags) {}
    int GetType() override { return ORVTYPE_WORLDMGR; }
    using COrvObj::Init;
    // The view's size. 1 / 0.
    virtual int Init(int nWidth, int nHeight)
    {
        m_nViewWidth = nWidth;
        m_nViewHeight = nHeight;
        return COrvObj::Init();
    }
    // True once a world is loaded (never, until worlds are built on this class).
    BOOL HasWorld() const { return FALSE; }
    int GetViewWidth() const { return m_nViewWidth; }
    int GetViewHeight() const { return m_nViewHeight; }

private:
    int m_nViewWidth = 0;
    int m_nViewHeight = 0;
};
