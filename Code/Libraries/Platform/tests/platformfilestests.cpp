// platformfilestests -- the files a user names, on POSIX: what may be read (regular files only,
// never waiting on a FIFO), checking an output without changing it, writes that report a full
// device, the same file under two names, and the standard descriptors reopened when closed.
#include "platformfiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class PlatformFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char Template[] = "/tmp/quarnix-files-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        m_Directory = Template;
    }
    void TearDown() override { std::system(("rm -rf '" + m_Directory + "'").c_str()); }

    std::string PathOf(const char* pName) const { return m_Directory + "/" + pName; }

    std::string Contents(const std::string& Path) const
    {
        std::ifstream File(Path, std::ios::binary);
        std::stringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }

    std::string m_Directory;
};

} // namespace

// A regular file is read whole; a directory, a FIFO without a writer, a device and a missing file
// are refused at once with their reason, errno telling the missing one (the open failed) from the
// others (0); a file above the limit is refused by its size.
TEST_F(PlatformFiles, ReadsOnlyRegularFiles)
{
    std::ofstream(PathOf("keys.txt")) << "1 W down\n";
    size_t Size = 0;
    char Error[160] = "";
    char* pBytes = PlatformReadWholeFile(PathOf("keys.txt").c_str(), 100, &Size, Error, sizeof(Error));
    ASSERT_NE(pBytes, nullptr) << Error;
    EXPECT_EQ(std::string(pBytes, Size), "1 W down\n");
    EXPECT_EQ(pBytes[Size], 0);
    delete[] pBytes;

    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0644), 0);
    mkdir(PathOf("directory").c_str(), 0755);
    struct SCase
    {
        std::string m_Path;
        size_t      m_Largest;
        const char* m_Reason;
        bool        m_Opened;
    } Cases[] = {
        {PathOf("directory"), 100, "it is a directory", true},
        {PathOf("fifo"), 100, "it is a FIFO, not a regular file", true},
        {"/dev/zero", 100, "it is a device, not a regular file", true},
        {PathOf("keys.txt"), 8, "it is too large (9 bytes; at most 8)", true},
        {PathOf("missing"), 100, "cannot open it: No such file or directory", false},
    };
    for (const SCase& Case : Cases)
    {
        errno = 0;
        EXPECT_EQ(PlatformReadWholeFile(Case.m_Path.c_str(), Case.m_Largest, &Size, Error, sizeof(Error)), nullptr);
        EXPECT_STREQ(Error, Case.m_Reason);
        EXPECT_EQ(errno == 0, Case.m_Opened) << Case.m_Path;
    }
}

// A regular file is read to its end, whatever size the file system gives it (0 for a file of
// /proc), and still refused above the limit.
TEST_F(PlatformFiles, ReadsToTheEnd)
{
    size_t Size = 0;
    char Error[160] = "";
    char* pBytes = PlatformReadWholeFile("/proc/self/status", 1 << 20, &Size, Error, sizeof(Error));
    ASSERT_NE(pBytes, nullptr) << Error;
    EXPECT_EQ(std::string(pBytes, 5), "Name:");
    EXPECT_EQ(strlen(pBytes), Size);
    EXPECT_NE(std::string(pBytes, Size).find("\nPid:"), std::string::npos);
    delete[] pBytes;
    EXPECT_EQ(PlatformReadWholeFile("/proc/self/status", 8, &Size, Error, sizeof(Error)), nullptr);
    EXPECT_STREQ(Error, "it is too large (more than 8 bytes)");
}

// A stream opened on a FIFO with no writer reads as empty at once rather than waiting for one.
TEST_F(PlatformFiles, StreamOnAFifoDoesNotWait)
{
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0644), 0);
    FILE* pFile = PlatformOpenStream(PathOf("fifo").c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    char Byte;
    EXPECT_EQ(fread(&Byte, 1, 1, pFile), 0u);
    fclose(pFile);
    EXPECT_EQ(PlatformOpenStream(PathOf("fifo").c_str(), "wb"), nullptr);   // nothing would read it
}

// Checking an output leaves an existing file as it was and creates nothing; what cannot be
// written (a missing folder, a FIFO nothing reads) is refused with the reason.
TEST_F(PlatformFiles, CheckingAnOutputChangesNothing)
{
    char Error[160] = "";
    std::ofstream(PathOf("out.wav")) << "keep";
    EXPECT_TRUE(PlatformCheckOutputFile(PathOf("out.wav").c_str(), Error, sizeof(Error))) << Error;
    EXPECT_EQ(Contents(PathOf("out.wav")), "keep");
    EXPECT_TRUE(PlatformCheckOutputFile(PathOf("new.wav").c_str(), Error, sizeof(Error))) << Error;
    EXPECT_NE(access(PathOf("new.wav").c_str(), F_OK), 0);

    EXPECT_FALSE(PlatformCheckOutputFile(PathOf("no/such/out.wav").c_str(), Error, sizeof(Error)));
    EXPECT_STREQ(Error, "cannot write it: No such file or directory");
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0644), 0);
    EXPECT_FALSE(PlatformCheckOutputFile(PathOf("fifo").c_str(), Error, sizeof(Error)));
    EXPECT_STREQ(Error, "it is a FIFO that nothing reads");
}

// A whole file is written and replaces the old bytes; a full device is reported with the reason.
TEST_F(PlatformFiles, WritesWholeOrReports)
{
    char Error[160] = "";
    std::ofstream(PathOf("state.json")) << "old contents, longer than the new";
    EXPECT_TRUE(PlatformWriteWholeFile(PathOf("state.json").c_str(), "{}\n", 3, Error, sizeof(Error))) << Error;
    EXPECT_EQ(Contents(PathOf("state.json")), "{}\n");
    EXPECT_FALSE(PlatformWriteWholeFile("/dev/full", "{}\n", 3, Error, sizeof(Error)));
    EXPECT_STREQ(Error, "cannot write it whole: No space left on device");
    EXPECT_FALSE(PlatformWriteWholeFile(PathOf("no/such/state.json").c_str(), "{}\n", 3, Error, sizeof(Error)));
    EXPECT_STREQ(Error, "cannot create it: No such file or directory");
}

// One file under two names (a hard link, a path through "..") is the same file; two files with
// the same contents are not, and a missing file is the same as nothing.
TEST_F(PlatformFiles, TellsTheSameFileUnderAnyName)
{
    std::ofstream(PathOf("game.qrp")) << "x";
    std::ofstream(PathOf("copy.qrp")) << "x";
    ASSERT_EQ(link(PathOf("game.qrp").c_str(), PathOf("linked.qrp").c_str()), 0);
    mkdir(PathOf("sub").c_str(), 0755);
    EXPECT_TRUE(PlatformIsSameFile(PathOf("game.qrp").c_str(), PathOf("linked.qrp").c_str()));
    EXPECT_TRUE(PlatformIsSameFile(PathOf("game.qrp").c_str(), PathOf("sub/../game.qrp").c_str()));
    EXPECT_FALSE(PlatformIsSameFile(PathOf("game.qrp").c_str(), PathOf("copy.qrp").c_str()));
    EXPECT_FALSE(PlatformIsSameFile(PathOf("missing").c_str(), PathOf("missing").c_str()));
}

// Two outputs are one when they name one existing file, or would both create one file (through a
// symbolic link to it, or another path to its folder); a device takes any number of outputs.
TEST_F(PlatformFiles, TellsOneOutputUnderAnyName)
{
    std::ofstream(PathOf("game.qrp")) << "x";
    std::ofstream(PathOf("copy.qrp")) << "x";
    ASSERT_EQ(link(PathOf("game.qrp").c_str(), PathOf("linked.qrp").c_str()), 0);
    mkdir(PathOf("sub").c_str(), 0755);
    ASSERT_EQ(symlink("new.wav", PathOf("sub/link.wav").c_str()), 0);
    ASSERT_EQ(symlink("../new.wav", PathOf("sub/up.wav").c_str()), 0);
    const struct
    {
        std::string m_Path1;
        std::string m_Path2;
        bool        m_One;
    } Cases[] = {
        {PathOf("game.qrp"), PathOf("linked.qrp"), true},
        {PathOf("game.qrp"), PathOf("sub/../game.qrp"), true},
        {PathOf("game.qrp"), PathOf("copy.qrp"), false},
        {PathOf("new.wav"), PathOf("new.wav"), true},
        {PathOf("new.wav"), PathOf("sub/../new.wav"), true},
        {PathOf("new.wav"), PathOf("sub/up.wav"), true},
        {PathOf("sub/new.wav"), PathOf("sub/link.wav"), true},
        {PathOf("new.wav"), PathOf("sub/link.wav"), false},
        {PathOf("new.wav"), PathOf("other.wav"), false},
        {PathOf("game.qrp"), PathOf("sub/game.qrp"), false},
        {"/dev/null", "/dev/null", false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(PlatformIsOneOutput(Case.m_Path1.c_str(), Case.m_Path2.c_str()), Case.m_One)
            << Case.m_Path1 << " and " << Case.m_Path2;
}

// An output named through a symbolic link whose target does not exist yet can be written (the
// write creates the target through the link); the check creates nothing and keeps the link.
TEST_F(PlatformFiles, CheckingAnOutputFollowsALinkToAMissingFile)
{
    char Error[160] = "";
    ASSERT_EQ(symlink("target.wav", PathOf("link.wav").c_str()), 0);
    EXPECT_TRUE(PlatformCheckOutputFile(PathOf("link.wav").c_str(), Error, sizeof(Error))) << Error;
    EXPECT_NE(access(PathOf("target.wav").c_str(), F_OK), 0);
    struct stat Status;
    EXPECT_EQ(lstat(PathOf("link.wav").c_str(), &Status), 0);
    ASSERT_EQ(symlink("no/such/target.wav", PathOf("lost.wav").c_str()), 0);
    EXPECT_FALSE(PlatformCheckOutputFile(PathOf("lost.wav").c_str(), Error, sizeof(Error)));
    EXPECT_STREQ(Error, "cannot write it: No such file or directory");
}

// With standard output and error closed, the next file opened would take descriptor 1; after
// PlatformOpenStandardFiles all three are open and a new file gets a higher number.
TEST_F(PlatformFiles, StandardDescriptorsAreReopened)
{
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0)
    {
        close(STDIN_FILENO);
        close(STDOUT_FILENO);
        close(STDERR_FILENO);
        PlatformOpenStandardFiles();
        const bool Open = fcntl(STDIN_FILENO, F_GETFD) >= 0 && fcntl(STDOUT_FILENO, F_GETFD) >= 0 &&
                          fcntl(STDERR_FILENO, F_GETFD) >= 0;
        const int Next = open("/dev/null", O_RDONLY);
        _exit(Open && Next > STDERR_FILENO ? 0 : 1);
    }
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}
