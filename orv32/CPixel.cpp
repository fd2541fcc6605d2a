/*
 * Stamps the colour byte into the optional background, then the page.
 */
#include "orv32/CPixel.h"

#include "orv32/OrvPageBytes.h"

void CPixel::Draw(CVirtPage* pPage, CVirtPage* pBackground)
{
    if (pBackground)
        OrvPokePageByte(pBackground, m_nX, m_nY, m_nColour);
    OrvPokePageByte(pPage, m_nX, m_nY, m_nColour);
}
