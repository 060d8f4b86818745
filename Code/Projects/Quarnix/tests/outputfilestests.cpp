// outputfilestests -- the files the built program writes, under faults: a full device, a disk that
// fills in the middle of a run, one output of several failing, a run refused before it starts, and
// standard output and error closed. Every file is whole or reported, and a failed write ends the
// run with status 1.
#include <gtest/gtest.h>

#include "programtest.h"
#include "replayfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Flies, turns and fires over the first seconds of a game.
const char kKeys[] = "1 W down\n30 SPACE down\n31 SPACE up\n60 Q down\n100 Q up\n150 SPACE down\n151 SPACE up\n";

class OutputFilesTest : public ProgramTest
{
protected:
    OutputFilesTest() : ProgramTest("outputs") {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteFile(PathOf("keys.txt"), kKeys);
    }

    void TearDown() override
    {
        if (!m_Disk.empty())
            std::system(("umount '" + m_Disk + "'").c_str());
        ProgramTest::TearDown();
    }

    // A file system of Kilobytes in the folder disk/ of this test, to fill: false when it cannot be
    // mounted (only root can).
    bool MountSmallDisk(unsigned Kilobytes)
    {
        const std::string Folder = PathOf("disk");
        mkdir(Folder.c_str(), 0755);
        const std::string Command = "mount -t tmpfs -o size=" + std::to_string(Kilobytes) + "k tmpfs '" + Folder +
                                    "' 2>/dev/null";
        if (geteuid() != 0 || std::system(Command.c_str()) != 0)
            return false;
        m_Disk = Folder;
        return true;
    }

    // Runs the program in this test's folder (headless unless told) with Redirections after the
    // command's own; its exit status, what it printed in out.txt.
    int Run(const std::string& Arguments, bool Headless = true, const std::string& Redirections = "") const
    {
        const std::string Command = "cd '" + m_Directory + "' && " + m_Limits + "QUARNIX_ASSERT_ANSWER=ignore timeout 120 '" +
                                    m_Program + "'" + (Headless ? " --headless " : " ") + Arguments +
                                    " > out.txt 2>&1 " + Redirections;
        const int Status = std::system(Command.c_str());
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    std::string Output() const { return ReadFile(PathOf("out.txt")); }

    std::string m_Disk;     // the mounted small disk, empty when none
    std::string m_Limits;   // shell commands that set the run's limits ("ulimit -f 4 && "), empty for none
};

// The WAV file's header counts exactly the whole stereo frames the file holds.
void ExpectHeaderCountsWholeFrames(const std::string& Wav)
{
    ASSERT_GT(Wav.size(), 44u);
    ASSERT_EQ(Wav.substr(0, 4), "RIFF");
    EXPECT_EQ(GetU32(Wav, 4), Wav.size() - 8);
    size_t At = 12;
    while (At + 8 <= Wav.size() && Wav.substr(At, 4) != "data")
        At += 8 + GetU32(Wav, At + 4);
    ASSERT_LE(At + 8, Wav.size()) << "no data chunk";
    const uint32_t DataSize = GetU32(Wav, At + 4);
    EXPECT_EQ(DataSize, Wav.size() - At - 8);
    EXPECT_EQ(DataSize % 4, 0u);
    EXPECT_GT(DataSize, 0u);
}

} // namespace

// A full device takes none of the screen, the state or the audio: each is reported with the reason
// and the run ends with status 1.
TEST_F(OutputFilesTest, FullDeviceIsReportedForEveryOutput)
{
    const struct
    {
        const char* m_Option;
        const char* m_Report;
    } Cases[] = {
        {"--screen", "cannot write the screen to '/dev/full': cannot write it whole: No space left on device"},
        {"--state", "cannot write the state to '/dev/full': cannot write it whole: No space left on device"},
        {"--audio-wav", "cannot write the audio to '/dev/full'"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Run(std::string("--frames 30 ") + Case.m_Option + " /dev/full"), 1) << Case.m_Option;
        EXPECT_NE(Output().find(Case.m_Report), std::string::npos) << Output();
    }
}

// When one output fails the others are still written whole: the state replaces its old contents,
// the recording gets its end state and replays to it, and every failure is reported.
TEST_F(OutputFilesTest, OneFailedOutputSparesTheOthers)
{
    const std::string Game = "--seed 5 --frames 300 --keys keys.txt ";
    ASSERT_EQ(Run(Game + "--state expected.json"), 0) << Output();
    WriteFile(PathOf("state.json"), "old contents");

    EXPECT_EQ(Run(Game + "--screen /dev/full --state state.json --record game.qrp"), 1);
    EXPECT_NE(Output().find("cannot write the screen to '/dev/full'"), std::string::npos) << Output();
    EXPECT_EQ(ReadFile(PathOf("state.json")), ReadFile(PathOf("expected.json")));
    const std::string Recording = ReadFile(PathOf("game.qrp"));
    ASSERT_GT(Recording.size(), 20u);
    EXPECT_EQ(GetU32(Recording, Recording.size() - 12), 300u) << "the recording has no end state";
    EXPECT_EQ(Run("--replay game.qrp"), 0) << Output();

    EXPECT_EQ(Run(Game + "--screen /dev/full --state /dev/full --record game.qrp"), 1);
    EXPECT_EQ(CountOf(Output(), "quarnix: cannot write"), 2u) << Output();
}

// --state-every writes, from one run, the state each run ending at that frame writes; a checkpoint
// that cannot be written is reported and the run goes on to its end state; without --state it
// has no file to write beside and is refused.
TEST_F(OutputFilesTest, StatesAlongTheWayAreThoseOfRunsEndingThere)
{
    const std::string Game = "--seed 5 --keys keys.txt ";
    ASSERT_EQ(Run(Game + "--frames 250 --state state.json --state-every 100"), 0) << Output();
    for (const char* Frame : {"100", "200"})
    {
        ASSERT_EQ(Run(Game + "--frames " + Frame + " --state expected.json"), 0) << Output();
        EXPECT_EQ(ReadFile(PathOf("state.json.") + Frame), ReadFile(PathOf("expected.json"))) << Frame;
    }
    ASSERT_EQ(Run(Game + "--frames 250 --state expected.json"), 0) << Output();
    EXPECT_EQ(ReadFile(PathOf("state.json")), ReadFile(PathOf("expected.json")));
    EXPECT_NE(access(PathOf("state.json.250").c_str(), F_OK), 0) << "the end state is --state's own";

    std::remove(PathOf("state.json.100").c_str());
    std::remove(PathOf("state.json").c_str());
    mkdir(PathOf("state.json.100").c_str(), 0755);
    EXPECT_EQ(Run(Game + "--frames 250 --state state.json --state-every 100"), 0);
    EXPECT_NE(Output().find("cannot write the state to 'state.json.100'"), std::string::npos) << Output();
    EXPECT_EQ(ReadFile(PathOf("state.json")), ReadFile(PathOf("expected.json")));

    EXPECT_EQ(Run("--frames 10 --state-every 5"), 2);
    EXPECT_NE(Output().find("--state-every needs --state"), std::string::npos) << Output();
}

// A disk that fills while a game is recorded: the failure is reported at the end with status 1,
// and the file still plays, up to its last whole frame, to the state the game had there.
TEST_F(OutputFilesTest, RecordingCutByAFullDiskPlaysToItsLastWholeFrame)
{
    if (!MountSmallDisk(32))
        GTEST_SKIP() << "filling a disk needs a small tmpfs, which only root can mount";
    EXPECT_EQ(Run("--seed 5 --frames 20000 --keys keys.txt --record disk/game.qrp"), 1);
    EXPECT_NE(Output().find("disk/game.qrp: the recording could not be written whole"), std::string::npos) << Output();
    const std::string Recording = ReadFile(PathOf("disk/game.qrp"));
    ASSERT_GT(Recording.size(), 20u);
    const uint32_t Frames = GetU32(Recording, Recording.size() - 16);
    EXPECT_GT(Frames, 1000u);
    EXPECT_LT(Frames, 20000u);
    EXPECT_NE(Output().find("it plays up to frame " + std::to_string(Frames)), std::string::npos) << Output();

    ASSERT_EQ(Run("--replay disk/game.qrp --state replayed.json"), 0) << Output();
    ASSERT_EQ(Run("--seed 5 --frames " + std::to_string(Frames) + " --keys keys.txt --state played.json"), 0);
    EXPECT_EQ(ReadFile(PathOf("replayed.json")), ReadFile(PathOf("played.json")));
}

// A disk that fills while the audio is captured: reported, status 1, and the WAV file's header
// counts exactly the whole stereo frames the file holds.
TEST_F(OutputFilesTest, AudioCutByAFullDiskKeepsWholeFrames)
{
    if (!MountSmallDisk(128))
        GTEST_SKIP() << "filling a disk needs a small tmpfs, which only root can mount";
    EXPECT_EQ(Run("--seed 5 --frames 600 --keys keys.txt --audio-wav disk/out.wav"), 1);
    EXPECT_NE(Output().find("cannot write the audio to 'disk/out.wav'"), std::string::npos) << Output();

    ExpectHeaderCountsWholeFrames(ReadFile(PathOf("disk/out.wav")));
}

// A file-size limit is a failed write like a full disk: the recording keeps its last whole frame
// and plays to it, the WAV header counts the frames held, the other outputs are written, and the
// run ends with status 1 (where SIGXFSZ ended it on the spot).
TEST_F(OutputFilesTest, FileSizeLimitIsAFailedWrite)
{
    const std::string Game = "--seed 5 --frames 2000 --keys keys.txt --state state.json ";
    m_Limits = "ulimit -f 4 && ";   // 2,048 bytes
    EXPECT_EQ(Run(Game + "--record game.qrp"), 1);
    EXPECT_NE(Output().find("game.qrp: the recording could not be written whole (File too large)"), std::string::npos)
        << Output();
    EXPECT_NE(ReadFile(PathOf("state.json")).find("\"frame\""), std::string::npos) << "the state was not written";
    const std::string Recording = ReadFile(PathOf("game.qrp"));
    ASSERT_GT(Recording.size(), 20u);
    const uint32_t Frames = GetU32(Recording, Recording.size() - 16);
    EXPECT_GT(Frames, 10u);
    EXPECT_LT(Frames, 2000u);

    std::system(("rm -f '" + PathOf("state.json") + "'").c_str());
    EXPECT_EQ(Run(Game + "--audio-wav out.wav"), 1);
    EXPECT_NE(Output().find("cannot write the audio to 'out.wav'"), std::string::npos) << Output();
    EXPECT_NE(ReadFile(PathOf("state.json")).find("\"frame\""), std::string::npos) << "the state was not written";
    ExpectHeaderCountsWholeFrames(ReadFile(PathOf("out.wav")));

    m_Limits.clear();
    EXPECT_EQ(Run("--replay game.qrp"), 0) << Output();
}

// A limit above what the run writes but below the sound library's 64 MiB memory file: the
// capture's library fails to make its file and the run goes on to the end.
TEST_F(OutputFilesTest, FileSizeLimitBelowTheSoundLibrarysFile)
{
    m_Limits = "ulimit -f 120000 && ";   // 60,000 KiB
    EXPECT_EQ(Run("--seed 5 --frames 120 --keys keys.txt --audio-wav out.wav"), 0) << Output();
    ExpectHeaderCountsWholeFrames(ReadFile(PathOf("out.wav")));
}

// Two outputs naming one file would overwrite each other: refused at the start with status 2,
// whether the file exists (under any name: a hard link, a path through "..") or both would create
// it (through a link to it too), and nothing is written. A device may take several outputs.
TEST_F(OutputFilesTest, TwoOutputsInOneFileAreRefused)
{
    const std::string Game = "--seed 5 --frames 30 --keys keys.txt ";
    mkdir(PathOf("sub").c_str(), 0755);
    ASSERT_EQ(symlink("new.out", PathOf("link.out").c_str()), 0);
    const char* const Clashes[] = {
        "--record new.out --audio-wav new.out",  "--record new.out --state ./new.out",
        "--screen new.out --state sub/../new.out", "--audio-wav link.out --state new.out",
        "--record old.out --audio-wav alias.out", "--screen old.out --state old.out",
    };
    for (const char* pClash : Clashes)
    {
        WriteFile(PathOf("old.out"), "old");
        std::system(("rm -f '" + PathOf("alias.out") + "'").c_str());
        ASSERT_EQ(link(PathOf("old.out").c_str(), PathOf("alias.out").c_str()), 0);
        EXPECT_EQ(Run(Game + pClash), 2) << pClash;
        EXPECT_NE(Output().find("are one file, which this run would write twice"), std::string::npos) << Output();
        EXPECT_NE(access(PathOf("new.out").c_str(), F_OK), 0) << pClash;
        EXPECT_EQ(ReadFile(PathOf("old.out")), "old") << pClash;
    }
    EXPECT_EQ(Run(Game + "--screen /dev/null --state /dev/null --record new.out"), 0) << Output();
}

// Every output is created through a symbolic link to a file that does not exist yet, the audio
// as the others.
TEST_F(OutputFilesTest, OutputsAreCreatedThroughALinkToAMissingFile)
{
    const char* const Options[] = {"--audio-wav", "--state", "--screen", "--record"};
    for (const char* pOption : Options)
    {
        std::system(("rm -f '" + PathOf("target.out") + "' '" + PathOf("link.out") + "'").c_str());
        ASSERT_EQ(symlink("target.out", PathOf("link.out").c_str()), 0);
        EXPECT_EQ(Run(std::string("--seed 5 --frames 30 ") + pOption + " link.out"), 0) << pOption << ": " << Output();
        EXPECT_GT(ReadFile(PathOf("target.out")).size(), 20u) << pOption;
    }
}

// Checking the audio file at the start changes nothing: a run refused because standard input is
// not a terminal leaves an existing file as it was and creates no new one.
TEST_F(OutputFilesTest, RefusedRunLeavesTheAudioFileAlone)
{
    WriteFile(PathOf("out.wav"), "keep");
    EXPECT_EQ(Run("--frames 5 --audio-wav out.wav", false, "< /dev/null"), 1) << Output();
    EXPECT_EQ(ReadFile(PathOf("out.wav")), "keep");
    EXPECT_EQ(Run("--frames 5 --audio-wav new.wav", false, "< /dev/null"), 1) << Output();
    EXPECT_NE(access(PathOf("new.wav").c_str(), F_OK), 0);
}

// A replay of other game content is refused only once the content is built; the audio file is not
// made before that, so the refusal leaves it as it was.
TEST_F(OutputFilesTest, ReplayOfOtherContentLeavesTheAudioFileAlone)
{
    SReplayHeader Header;
    Header.m_Fingerprint = 0x12345678;
    snprintf(Header.m_Version, sizeof(Header.m_Version), "Quarnix 1");
    char Error[256];
    ReplayWriter Writer;
    ASSERT_TRUE(Writer.Open(PathOf("other.qrp").c_str(), Header, Error, sizeof(Error))) << Error;
    ASSERT_TRUE(Writer.WriteFrame(1.0f / 60.0f, nullptr, 0));
    ASSERT_TRUE(Writer.Finish(0));

    WriteFile(PathOf("out.wav"), "keep");
    EXPECT_EQ(Run("--replay other.qrp --audio-wav out.wav"), 2) << Output();
    EXPECT_NE(Output().find("other game content"), std::string::npos) << Output();
    EXPECT_EQ(ReadFile(PathOf("out.wav")), "keep");
}

// With standard output or error closed the recording could take descriptor 1 or 2, and the
// reports of the run (the missing sound files on standard output, a state that cannot be written on
// standard error) would be written over it. Whichever is closed, the recording replays to its end.
TEST_F(OutputFilesTest, ClosedStandardDescriptorsKeepReportsOutOfTheFiles)
{
    const char* const Closings[] = {">&-", "2>&-", "<&- >&- 2>&-"};
    for (const char* pClosing : Closings)
    {
        const std::string Command = "cd '" + m_Directory + "' && QUARNIX_ASSERT_ANSWER=ignore timeout 120 '" +
                                    m_Program + "' --headless --seed 5 --frames 200 --keys keys.txt --record game.qrp "
                                    "--state /dev/full > out.txt 2>&1 " + pClosing;
        const int Status = std::system(Command.c_str());
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1) << pClosing << ": " << Status;
        EXPECT_EQ(Run("--replay game.qrp --state replayed.json"), 0) << pClosing << "\n" << Output();
        EXPECT_EQ(ReadFile(PathOf("game.qrp")).find("quarnix:"), std::string::npos) << pClosing;
        EXPECT_EQ(ReadFile(PathOf("game.qrp")).find("Couldn't open"), std::string::npos) << pClosing;
    }
}
