// Tests of the assertion box: the keys that answer it and how it is drawn.
#include "terminalmessagebox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One TerminalBoxInput takes the whole string, so a sequence spread over several bytes is put
// together by its state. Bytes that give EBK_None are dropped, so an empty result means that
// nothing answered.
std::vector<EBoxKey> Keys(const std::string& Bytes)
{
    TerminalBoxInput Input;
    std::vector<EBoxKey> Found;
    for (char Byte : Bytes)
    {
        // Through unsigned char, a byte of 0x80 or more arrives as 128 to 255 and not as a
        // negative number where char is signed.
        EBoxKey Key = Input.Feed((unsigned char)Byte);
        if (Key != EBK_None)
            Found.push_back(Key);
    }
    return Found;
}

std::string RowText(const std::vector<SCharInfo>& Cells, int Columns, int Row)
{
    std::string Text;
    for (int X = 0; X < Columns; ++X)
        Text += char(Cells[size_t(Row * Columns + X)].m_Char);
    return Text;
}

const char kReport[] = "Assertion failed: \"m_hConsoleOutput\" ()\nin ASCIIRenderer::Draw in asciirenderer.cpp at line 42\n"
                       "\nAbort to debug\nRetry to continue\nIgnore to continue and disable this assert";

} // namespace

// Legacy bytes and keyboard-protocol events both answer; releases, pastes and replies do not.
TEST(TerminalMessageBox, ReadsAnswersFromEitherEncoding)
{
    struct SCase
    {
        const char*          m_Name;
        std::string          m_Bytes;
        std::vector<EBoxKey> m_Expected;
    };
    // In the protocol forms the first number is the key's character code, and the second is one
    // plus the modifier bits, with the event after a colon. In "\x1b[105;2u" 105 is 'i' and 2 is 1
    // + shift; 129 is 1 + 128, num lock; ":3" is a release. The split literal "\x1b\x1b" "a" keeps
    // 'a' from being read as another hex digit of the escape.
    const SCase Cases[] = {
        {"letters in either case", "aRi", {EBK_Abort, EBK_Retry, EBK_Ignore}},
        {"enter and tab", "\r\n\t", {EBK_Choose, EBK_Choose, EBK_Next}},
        {"legacy arrows", "\x1b[C\x1b[D\x1bOC\x1bOD", {EBK_Next, EBK_Previous, EBK_Next, EBK_Previous}},
        {"protocol presses", "\x1b[97u\x1b[114;1:1u\x1b[105;2u\x1b[13u", {EBK_Abort, EBK_Retry, EBK_Ignore, EBK_Choose}},
        {"protocol repeats count", "\x1b[105;1:2u", {EBK_Ignore}},
        {"protocol releases do not", "\x1b[97;1:3u\x1b[13;1:3u\x1b[1;1:3C", {}},
        {"protocol arrows", "\x1b[1;1:1C\x1b[D", {EBK_Next, EBK_Previous}},
        {"shifted letter with alternates", "\x1b[97:65;2u", {EBK_Abort}},
        {"lock bits in the modifiers", "\x1b[114;129u", {EBK_Retry}},
        {"other keys", "xyz\x1b[119u\x1b[A\x1b[57442;5u", {}},
        {"paste is not keys", "\x1b[200~air\r\x1b[201~i", {EBK_Ignore}},
        {"replies and focus reports", "\x1b[?11u\x1b[?62;22c\x1b[I\x1b[O\x1b[2;1R", {}},
        {"lone escape then a key", "\x1b\x1b" "a", {}},
        {"escape then letter after", "\x1b" "xr", {EBK_Retry}},
        {"ctrl+c either way", "\x03\x1b[99;5u\x1b[99;5:3u\x1b[99u", {EBK_Interrupt, EBK_Interrupt}},
    };
    // Each case gets a new parser through Keys, so a sequence left unfinished by one case cannot
    // swallow the start of the next.
    for (const SCase& Case : Cases)
        EXPECT_EQ(Keys(Case.m_Bytes), Case.m_Expected) << Case.m_Name;
}

// The box is centred over the picture with the report, the choices (the selected one highlighted)
// and the keys; the picture around it is left alone.
TEST(TerminalMessageBox, DrawsCentredOverThePicture)
{
    const int Columns = 80, Rows = 25;
    // The dots mark the picture: a cell that no longer holds one was drawn by the box.
    std::vector<SCharInfo> Cells(Columns * Rows, SCharInfo{'.', 0x02});
    ComposeMessageBox(Cells.data(), Columns, Rows, kReport, "Assertion failed", EBC_Retry);

    int Top = -1, Bottom = -1;
    // The first row with a border goes to Top and each later one to Bottom, which ends as the
    // last. With a single border row Bottom stays -1 and the check below fails.
    for (int Row = 0; Row < Rows; ++Row)
        if (RowText(Cells, Columns, Row).find("+-") != std::string::npos)
            (Top < 0 ? Top : Bottom) = Row;
    // Top is used as a cell index further down, so the test must stop here when no border was
    // found.
    ASSERT_GE(Top, 0);
    ASSERT_GT(Bottom, Top);
    // An odd number of spare rows cannot be halved: a box of 12 rows in 25 leaves 13, which is 6
    // and 7.
    EXPECT_LE(abs((Top - 0) - (Rows - 1 - Bottom)), 1);

    const std::string TopRow = RowText(Cells, Columns, Top);
    const size_t Left = TopRow.find('+'), Right = TopRow.rfind('+');
    EXPECT_LE(abs(int(Left) - int(Columns - 1 - Right)), 1);
    EXPECT_NE(TopRow.find(" Assertion failed "), std::string::npos);
    EXPECT_EQ(Cells[0].m_Char, '.');
    EXPECT_EQ(Cells[size_t(Top * Columns + Left - 1)].m_Char, '.');

    // The line break after each row keeps a match from running across two rows, so each text
    // looked for must stand unbroken on one row.
    std::string Box;
    for (int Row = Top; Row <= Bottom; ++Row)
        Box += RowText(Cells, Columns, Row) + "\n";
    EXPECT_NE(Box.find("Assertion failed: \"m_hConsoleOutput\" ()"), std::string::npos) << Box;
    EXPECT_NE(Box.find("at line 42"), std::string::npos) << Box;
    EXPECT_NE(Box.find("Ignore to continue and disable this assert"), std::string::npos) << Box;
    EXPECT_NE(Box.find("A, R, I, or arrows and Enter"), std::string::npos) << Box;

    // The choices are expected two rows above the bottom border; a change to the rows beneath them
    // moves this offset.
    const int ChoicesRow = Bottom - 2;
    const std::string Choices = RowText(Cells, Columns, ChoicesRow);
    const size_t Retry = Choices.find("[ Retry ]"), Abort = Choices.find("[ Abort ]");
    ASSERT_NE(Retry, std::string::npos);
    ASSERT_NE(Abort, std::string::npos);
    // This proves only that the two buttons differ, not which one stands out.
    EXPECT_NE(Cells[size_t(ChoicesRow * Columns + Retry)].m_Attributes, Cells[size_t(ChoicesRow * Columns + Abort)].m_Attributes);
}

// A long line is wrapped at spaces inside the box, and a tiny screen still gets the choices.
TEST(TerminalMessageBox, FitsLongTextAndSmallScreens)
{
    // The path up to "array.h" is 79 characters without a space, while two side borders leave at
    // most 78 of 80 columns, so wrapping at spaces alone is not enough.
    const std::string Long = "Assertion failed: \"Index < m_Size\" (Array index out of bounds.)\nin Array<SEntity>::operator[] in "
                             "/a/rather/long/path/to/the/source/of/the/engine/Code/Libraries/Core/src/array.h at line 94";
    std::vector<SCharInfo> Cells(80 * 25, SCharInfo{' ', 0});
    ComposeMessageBox(Cells.data(), 80, 25, Long.c_str(), "Assertion failed", EBC_Abort);
    std::string All;
    for (int Row = 0; Row < 25; ++Row)
        All += RowText(Cells, 80, Row) + "\n";
    EXPECT_NE(All.find("at line 94"), std::string::npos) << All;
    // A row that shows the file name must also show a side border, so the text did not spill out
    // of the box.
    for (int Row = 0; Row < 25; ++Row)
        EXPECT_TRUE(RowText(Cells, 80, Row).find("array.h") == std::string::npos ||
                    RowText(Cells, 80, Row).find('|') != std::string::npos);

    // At 38 columns between borders the report needs at least six rows; with two borders and the
    // choices that makes nine, more than the eight here. The selected choice must survive the cut.
    std::vector<SCharInfo> Small(40 * 8, SCharInfo{' ', 0});
    ComposeMessageBox(Small.data(), 40, 8, Long.c_str(), "Assertion failed", EBC_Ignore);
    std::string SmallText;
    for (int Row = 0; Row < 8; ++Row)
        SmallText += RowText(Small, 40, Row) + "\n";
    EXPECT_NE(SmallText.find("[ Ignore ]"), std::string::npos) << SmallText;
}
