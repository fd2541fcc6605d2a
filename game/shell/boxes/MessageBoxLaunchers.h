// The game's ways of opening the generic box: texts by id or as given, with the default
// header picture or a text header, OK or Yes/No buttons, and the About box. Each returns
// the show call's result. Main thread only.
#pragma once

bool ShowOkBoxById(const char* pszTextId, bool bDarken, int nContext);
bool ShowOkBoxByIds(const char* pszHeaderId, const char* pszTextId, bool bDarken, int nContext);
bool ShowYesNoBoxById(const char* pszTextId, bool bDarken, int nContext);
bool ShowBoxByIdWithButtons(const char* pszTextId, bool bDarken, int nContext, int nButton1, int nButton2,
                            int nBodyFontSize);
// An OK box in the look of the offline box (its plate in the picture, no header) with
// the text of the id.
bool ShowOfflineBoxById(const char* pszTextId, bool bDarken, int nContext);
// False (nothing shown) for a null text.
bool ShowOkBox(const char* pszText, bool bDarken, int nContext);
bool ShowYesNoBox(const char* pszText, bool bDarken, int nContext);
bool ShowYesNoBoxWithHeader(const char* pszHeader, const char* pszText, bool bDarken, int nContext);
bool ShowYesNoBoxByIds(const char* pszHeaderId, const char* pszTextId, bool bDarken, int nContext);

// "MSG_ABOUT" with the version put in for its "%s", in an OK box after which nothing
// follows.
bool ShowAboutBox();
// The About box's text for a given "MSG_ABOUT" text and version (nSize bytes).
void ComposeAboutText(const char* pszFormat, const char* pszVersion, char* pszOut, int nSize);
