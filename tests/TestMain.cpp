// The main of every test program: GoogleTest's own, with one listener more. When the
// environment names a file in QUORVEL_TEST_CPU_LOG, each test appends one line to it: the
// processor seconds it took (user and system time of this process) and its full name, so
// that a whole run shows where its time goes. It reports only; no test fails by it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
double ProcessCpuSeconds()
{
    rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return (double)usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + (double)usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

class CpuLogListener : public ::testing::EmptyTestEventListener
{
public:
    explicit CpuLogListener(std::string strPath) : m_strPath(std::move(strPath)) {}
    void OnTestStart(const ::testing::TestInfo&) override { m_dStart = ProcessCpuSeconds(); }
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        char szLine[1024];
        int n = snprintf(szLine, sizeof(szLine), "%.3f %s.%s\n", ProcessCpuSeconds() - m_dStart,
                         info.test_suite_name(), info.name());
        if (n <= 0)
            return;
        // One write of the whole line in append mode: shards running side by side never
        // split each other's lines.
        int fd = open(m_strPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return;
        (void)!write(fd, szLine, (size_t)n < sizeof(szLine) ? (size_t)n : sizeof(szLine) - 1);
        close(fd);
    }

private:
    std::string m_strPath;
    double m_dStart = 0;
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* pszLog = getenv("QUORVEL_TEST_CPU_LOG");
    if (pszLog && *pszLog)
        ::testing::UnitTest::GetInstance()->listeners().Append(new CpuLogListener(pszLog));
    return RUN_ALL_TESTS();
}
