// The picture databases as the shell's start-up, shutdown and title see them. They live in
// the puzzle content layer above the shell, which derives from this base; the program
// entry registers that layer's object before the application runs (tests register it the
// same way). Main thread only.
#pragma once

class CPictureDbBase
{
public:
    virtual ~CPictureDbBase() {}

    // Empties the main database and makes it writable.
    virtual void InitMain() = 0;
    // Reads a database file into the main database; the number of pictures read (0 for a
    // missing or unreadable file).
    virtual int ReadMain(const char* pszPath) = 0;
    // Shutdown: the main database is saved over its existing file at the path (never
    // created), the player's own database over its file when it has one; both are emptied.
    virtual void SaveAndTerm(const char* pszMainPath) = 0;
    // Shutdown after a start that did not go through: both are emptied, nothing is written.
    virtual void Term() = 0;

    // The main database's valid pictures, those dealt at least once, and the largest id.
    virtual int GetNumPictures() const = 0;
    virtual int GetNumUsedPictures() const = 0;
    virtual int GetMaxId() const = 0;
};

// Registers the databases (null removes them).
void RegisterPictureDatabases(CPictureDbBase* pDatabases);
// The registered databases; null before a registration.
CPictureDbBase* GetPictureDatabases();
