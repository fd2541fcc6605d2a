// The dialog templates of the game, read from a text file of our own in the resources
// folder. One template a block:
//     dialog NAME WIDTH HEIGHT "Title"
//       KIND ID LEFT TOP RIGHT BOTTOM "Title" [group=N] [sig=XXXX]
//     end
// KIND is button, checkbox, radio, text (an editable field) or label; rectangles are dialog
// pixels with exclusive right and bottom; lines starting with '#' are comments. Owns its
// templates. Main thread only.
#pragma once

#include "platform/CDialog.h"
#include "platform/CPtrArray.h"

class CDialogTemplates
{
public:
    // Largest template file read.
    enum { kMaxFileSize = 1024 * 1024 };

    CDialogTemplates() {}
    ~CDialogTemplates() { Clear(); }

    // Replaces the templates with those of the text; on an error nothing changes and
    // *pnErrorLine (may be null) receives the 1-based line at fault.
    bool LoadText(const char* pText, int nLength, int* pnErrorLine);
    // The same from a file; line 0 for a file that cannot be read or is too large.
    bool LoadFile(const char* pszPath, int* pnErrorLine);
    void Clear();

    // The template of that name (exact), or null.
    const DIALOGTEMPLATE* Find(const char* pszName) const;
    int GetCount() const { return m_Templates.GetSize(); }

private:
    CDialogTemplates(const CDialogTemplates&) = delete;
    CDialogTemplates& operator=(const CDialogTemplates&) = delete;

    CPtrArray m_Templates; // DIALOGTEMPLATE*
};
