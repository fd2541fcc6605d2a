/*
 * Tests for the log file: when Open, Printf and Write succeed or fail, and that text is appended
 * to an existing file. They also check that text given to Write is never treated as a format, that
 * path length is limited, that flush mode puts each line in the file, and that lines from two
 * threads stay whole. Each test works in its own temporary directory from TestTempDir, and Read
 * returns a file's whole contents for exact comparison.
 */
#include "framework/CZorLog.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
class ZorLog : public ::testing::Test
{
protected:
    std::string Path(const char* pszName) const { return m_dir.Path(pszName); }
    static std::string Read(const std::string& sPath) { return TestTempDir::ReadFile(sPath); }

    TestTempDir m_dir{"zorlog"};
    // Built from m_dir, which is declared first and so is constructed first.
    const std::string m_sDir = m_dir.Path();
};
} // namespace

TEST_F(ZorLog, OpenRulesAndClosedWrites)
{
    std::string sFirst = Path("QUORVEL.log");
    std::string sSecond = Path("OTHER.log");
    {
        // The file already has a line; Open keeps it and appends after it.
        std::ofstream(sFirst) << "earlier run\n";
    }

    CZorLog log;
    EXPECT_FALSE(log.Printf("before open\n"));
    EXPECT_FALSE(log.Write("before open\n"));
    // Null and empty paths are both refused.
    EXPECT_FALSE(log.Open(nullptr, false));
    EXPECT_FALSE(log.Open("", false));

    ASSERT_TRUE(log.Open(sFirst.c_str(), false));
    EXPECT_FALSE(log.Open(sSecond.c_str(), false)); // a second open fails, keeps the first
    EXPECT_TRUE(log.Printf("Application started.\n"));
    EXPECT_TRUE(log.Write("plain\n"));
    // Writing empty or null text returns false rather than succeeding with nothing.
    EXPECT_FALSE(log.Write(""));
    EXPECT_FALSE(log.Write(nullptr));
    log.Close();
    EXPECT_FALSE(log.Printf("after close\n"));
    EXPECT_FALSE(log.Write("after close\n"));

    EXPECT_EQ("earlier run\nApplication started.\nplain\n", Read(sFirst));
    // The refused second path was never created.
    EXPECT_NE(0, access(sSecond.c_str(), F_OK));
}

TEST_F(ZorLog, TextIsNeverAFormat)
{
    std::string sPath = Path("fmt.log");
    CZorLog log;
    ASSERT_TRUE(log.Open(sPath.c_str(), false));
    // Write copies its text as is, and %-sequences inside a Printf argument are not expanded
    // either.
    EXPECT_TRUE(log.Write("100% %s %n %x\n"));
    EXPECT_TRUE(log.Printf("%s|%d\n", "50% %s", 7));
    log.Close();
    EXPECT_EQ("100% %s %n %x\n50% %s|7\n", Read(sPath));
}

TEST_F(ZorLog, OverlongPathIsRefusedNotCut)
{
    // 300 characters: cutting it to 255 would open another file.
    std::string sLong = m_sDir + "/" + std::string(300 - m_sDir.size() - 1, 'p');
    ASSERT_EQ(300u, sLong.size());
    CZorLog log;
    EXPECT_FALSE(log.Open(sLong.c_str(), true));
    EXPECT_FALSE(log.IsOpen());

    // A path of exactly the longest length is kept whole: flush mode reopens that file.
    std::string sFits = Path(std::string(CZorLog::kMaxPath - m_sDir.size() - 1, 'q').c_str());
    ASSERT_EQ((size_t)CZorLog::kMaxPath, sFits.size());
    ASSERT_TRUE(log.Open(sFits.c_str(), true));
    EXPECT_TRUE(log.Printf("one\n"));
    EXPECT_TRUE(log.Printf("two\n"));
    log.Close();
    EXPECT_EQ("one\ntwo\n", Read(sFits));
}

TEST_F(ZorLog, FlushModePutsEachLineInTheFile)
{
    std::string sPath = Path("flush.log");
    CZorLog log;
    // In flush mode each call's text can be read back before the log is closed.
    ASSERT_TRUE(log.Open(sPath.c_str(), true));
    EXPECT_TRUE(log.Printf("line %d\n", 1));
    EXPECT_EQ("line 1\n", Read(sPath));
    EXPECT_TRUE(log.Printf("line %d\n", 2));
    EXPECT_EQ("line 1\nline 2\n", Read(sPath));
    EXPECT_TRUE(log.Write("written\n"));
    EXPECT_EQ("line 1\nline 2\nwritten\n", Read(sPath));
}

TEST_F(ZorLog, FailedReopenStopsWriting)
{
    std::string sPath = Path("gone.log");
    CZorLog log;
    ASSERT_TRUE(log.Open(sPath.c_str(), true));
    // Without its folder the file cannot be reopened after the next line.
    unlink(sPath.c_str());
    rmdir(m_sDir.c_str());
    // This line still succeeds, but reopening afterwards fails. Later writes return false, while
    // the log still counts as open until Close.
    EXPECT_TRUE(log.Printf("last line\n"));
    EXPECT_FALSE(log.Printf("no file\n"));
    EXPECT_FALSE(log.Write("no file\n"));
    EXPECT_TRUE(log.IsOpen());
    log.Close();
    EXPECT_FALSE(log.IsOpen());
}

TEST_F(ZorLog, ThreadsNeverInterleaveWithinALine)
{
    for (bool bFlush : {false, true})
    {
        std::string sPath = Path(bFlush ? "threads-flush.log" : "threads.log");
        CZorLog log;
        ASSERT_TRUE(log.Open(sPath.c_str(), bFlush));
        // Two threads log 300-character lines at the same time in both modes, one through Printf
        // and one through Write. Every line read back must be all one letter, and each letter's
        // count must match.
        const int kLines = bFlush ? 200 : 2000;
        const std::string sA(300, 'a'), sB(300, 'b');
        std::thread t1([&] {
            for (int i = 0; i < kLines; ++i)
                log.Printf("%s\n", sA.c_str());
        });
        std::thread t2([&] {
            for (int i = 0; i < kLines; ++i)
                log.Write((sB + "\n").c_str());
        });
        t1.join();
        t2.join();
        log.Close();

        std::istringstream in(Read(sPath));
        std::string sLine;
        int nA = 0, nB = 0;
        while (std::getline(in, sLine))
        {
            if (sLine == sA)
                ++nA;
            else if (sLine == sB)
                ++nB;
            else
                ADD_FAILURE() << "mixed line: " << sLine.substr(0, 80);
        }
        EXPECT_EQ(kLines, nA);
        EXPECT_EQ(kLines, nB);
    }
}
