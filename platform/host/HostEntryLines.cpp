/*
 * Reads text one entry line at a time, skipping empty lines and lines beginning with '#'.
 */
#include "platform/host/HostEntryLines.h"

bool HostNextEntryLine(const std::string& strData, size_t& nPos, std::string& strLine)
{
    while (nPos < strData.size())
    {
        size_t nEnd = strData.find('\n', nPos);
        if (nEnd == std::string::npos)
            nEnd = strData.size();
        strLine = strData.substr(nPos, nEnd - nPos);
        // For a last line with no '\n', nPos becomes size + 1, which ends the loop on the next
        // call; a "\r" before '\n' stays in the line.
        nPos = nEnd + 1;
        if (!strLine.empty() && strLine[0] != '#')
            return true;
    }
    return false;
}
