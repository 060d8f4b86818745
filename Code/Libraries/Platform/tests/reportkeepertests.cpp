// Tests of the report texts kept while the game's screen is up.
#include "reportkeeper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A report the print manager sends to both outputs is kept once; a report made to the debugger
// alone is kept too, in the order the texts came.
TEST(ReportKeeper, KeepsEachReportOnce)
{
    std::unique_ptr<ReportKeeper> pReports(new ReportKeeper);
    pReports->KeepStandardText("Couldn't open file 'laser.wav'\n");
    pReports->KeepDebugText("Couldn't open file 'laser.wav'\n");
    pReports->KeepDebugText("Audio: no sound device could be opened; the game runs without sound.\n");
    pReports->KeepStandardText("Wave 2\n");

    EXPECT_EQ(std::string(pReports->GetText()),
              "Couldn't open file 'laser.wav'\n"
              "Audio: no sound device could be opened; the game runs without sound.\n"
              "Wave 2\n");
    EXPECT_EQ(pReports->GetLength(), strlen(pReports->GetText()));
    char Line[80];
    EXPECT_EQ(pReports->FormatDroppedLine(Line, sizeof(Line)), 0u);

    pReports->Clear();
    EXPECT_EQ(pReports->GetLength(), 0u);
    EXPECT_STREQ(pReports->GetText(), "");
    // nothing to repeat after a clear
    pReports->KeepDebugText("Couldn't open file 'laser.wav'\n");
    EXPECT_STREQ(pReports->GetText(), "Couldn't open file 'laser.wav'\n");
}

// Past 64 KiB the texts are cut, the cut bytes counted, and the count said in one line.
TEST(ReportKeeper, CountsWhatDoesNotFit)
{
    std::unique_ptr<ReportKeeper> pReports(new ReportKeeper);
    const std::string Report(1000, 'r');
    for (int Index = 0; Index < 70; ++Index)
        pReports->KeepStandardText(Report.c_str());

    EXPECT_EQ(pReports->GetLength(), ReportKeeper::kSize);
    EXPECT_EQ(std::string(pReports->GetText()), std::string(ReportKeeper::kSize, 'r'));
    EXPECT_EQ(pReports->GetDroppedBytes(), 70u * 1000u - ReportKeeper::kSize);
    char Line[80];
    const unsigned Length = pReports->FormatDroppedLine(Line, sizeof(Line));
    EXPECT_STREQ(Line, "(4464 more bytes of reports were not kept)\n");
    EXPECT_EQ(Length, strlen(Line));
    EXPECT_EQ(pReports->FormatDroppedLine(Line, 10), 0u) << "a line that does not fit is not cut";
}
