// keyinputparsertests -- recorded terminal byte streams and what the parser must make of them.
#include "keyinputparser.h"
#include "keyinputrecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

// Modifier numbers in the escape forms are one more than the modifier bits. So 5 in a stream is
// Ctrl (4), and 197 is 196, which is Ctrl plus the two lock bits (4 + 64 + 128); the lock bits
// must not show in the result, which is why that row expects only +ctrl.
struct SStreamCase
{
    const char* m_Name;
    // A std::string and not a plain pointer, because a stream may hold a zero byte: the Ctrl+Space
    // row passes its length of 3, and a C string would end after the first space.
    std::string m_Bytes;
    // The whole log as KeyInputRecorder writes it, in order of arrival with one space between
    // events, so an extra, lost or swapped event fails the row as well as a wrong one.
    const char* m_Expected;
};

// Streams as kitty (0.26) and foot (1.13) send them with flags 11, Windows Terminal in
// win32-input-mode, legacy terminals, and replies.
const SStreamCase kStreamCases[] = {
    // kitty and foot: press, repeat, release
    {"kitty W", "\x1b[119u\x1b[119;1:2u\x1b[119;1:3u", "P87* R87* U87*"},
    {"foot W", "\x1b[119;1:1u\x1b[119;1:2u\x1b[119;1:3u", "P87* R87* U87*"},
    {"kitty Up", "\x1b[A\x1b[1;1:3A", "P38* U38*"},
    {"foot Up", "\x1b[1;1:1A\x1b[1;1:3A", "P38* U38*"},
    {"other arrows", "\x1b[B\x1b[1;1:2C\x1b[1;1:3D", "P40* R39* U37*"},
    {"kitty left Ctrl", "\x1b[57442;5u\x1b[57442;1:3u", "P162*+ctrl U162*"},
    {"foot left Ctrl", "\x1b[57442;1:1u\x1b[57442;1:3u", "P162* U162*"},
    {"right Ctrl", "\x1b[57448;5u\x1b[57448;1:3u", "P163*+ctrl U163*"},
    {"kitty Escape, Enter, Space", "\x1b[27u\x1b[13u\x1b[32u", "P27* P13* P32*"},
    {"foot Escape, Enter, Space", "\x1b[27;1:1u\x1b[13;1:1u\x1b[32;1:1u", "P27* P13* P32*"},
    {"Backspace, Tab, digit", "\x1b[127u\x1b[9u\x1b[49u", "P8* P9* P49*"},
    {"Shift+W keeps the unshifted code", "\x1b[119;2u", "P87*+shift"},
    {"Num Lock bit masked", "\x1b[119;129u", "P87*"},
    {"Caps Lock bit masked", "\x1b[119;65:3u", "U87*"},
    {"both lock bits and Ctrl", "\x1b[119;197u", "P87*+ctrl"},
    {"non-Latin layout by base key", "\x1b[1094::119u", "P87*"},
    {"text field ignored", "\x1b[119;1;119u", "P87*"},
    {"keypad keys", "\x1b[57414u\x1b[57419;1:3u", "P13* U38*"},
    {"unknown protocol key dropped", "\x1b[57428u\x1b[119u", "P87*"},
    {"kitty Ctrl+C and Ctrl+Z", "\x1b[99;5u\x1b[122;5u", "P67*+ctrl P90*+ctrl"},
    {"tilde keys", "\x1b[3~\x1b[5;5~\x1b[2;1:3~\x1b[15~", "P46* P33*+ctrl U45* P116*"},
    {"back-tab", "\x1b[Z", "P9*+shift"},
    // legacy bytes
    {"letters", "wW", "P87 P87+shift"},
    {"Ctrl+letters", "\x17\x01\x03\x1a", "P87+ctrl P65+ctrl P67+ctrl P90+ctrl"},
    {"Enter as 13 or 10", "\r\n", "P13 P13"},
    {"Backspace as 127 or 8", "\x7f\x08", "P8 P8"},
    {"Space, Ctrl+Space, Tab", std::string(" \0\t", 3), "P32 P32+ctrl P9"},
    {"digits and shifted digits", "19!)", "P49 P57 P49+shift P48+shift"},
    {"punctuation", ";:/", "P186 P186+shift P191"},
    {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", "P38* P40* P39* P37*"},
    {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", "P38 P40 P39 P37"},
    {"SS3 keypad Enter and F1", "\x1bOM\x1bOP", "P13 P112"},
    {"xterm Ctrl+Up", "\x1b[1;5A", "P38*+ctrl"},
    {"Alt+w", "\x1bw", "P87+alt"},
    {"held-back Escape glued to Up", "\x1b\x1b[A", "P27 P38*"},
    {"Linux console F1", "\x1b[[Aw", "P112 P87"},
    {"UTF-8 text skipped", "\xc3\xa9w", "P87"},
    // Windows Terminal's key records: Vk ; Sc ; Uc ; Kd ; Cs ; Rc (Cs 0x20 is Num Lock)
    {"win32 W down, repeat, up", "\x1b[87;17;119;1;32;1_\x1b[87;17;119;1;32;1_\x1b[87;17;119;0;32;1_",
     "P87*w32 P87*w32 U87*w32"},
    {"win32 Shift+Enter", "\x1b[16;54;0;1;48;1_\x1b[13;28;13;1;48;1_\x1b[16;54;0;0;32;1_\x1b[13;28;13;0;32;1_",
     "P16*w32+shift P13*w32+shift U16*w32 U13*w32"},
    {"win32 Ctrl+C", "\x1b[17;29;0;1;40;1_\x1b[67;46;3;1;40;1_", "P17*w32+ctrl P67*w32+ctrl"},
    {"win32 right Alt", "\x1b[18;56;0;1;289;1_\x1b[18;56;0;0;288;1_", "P18*w32+alt U18*w32"},
    {"win32 empty fields", "\x1b[27;;;1;;_\x1b[27_", "P27*w32 U27*w32"},
    {"win32 record without a key", "\x1b[0;0;97;1;0;1_w", "P87"},
    // focus and paste
    {"focus in and out", "\x1b[I\x1b[O", "FocusIn FocusOut"},
    {"paste dropped", "a\x1b[200~wasd\x1b[A\x03\r\x1b[201~b", "P65 P66"},
    {"paste with a false end inside", "\x1b[200~\x1b[20\x1b[201\x1b[201~w", "P87"},
    {"stray paste end ignored", "\x1b[201~w", "P87"},
    // replies mixed into keys
    {"keyboard flags reply", "\x1b[?11u", "[?11u"},
    {"device attributes", "\x1b[?62;22c", "[?62;22c"},
    {"mode report", "\x1b[?2026;2$y", "[?2026;2$y"},
    {"cursor position report", "\x1b[12;40R", "[12;40R"},
    {"replies between keys", "w\x1b[?0uw\x1b[?62;c", "P87 [?0u P87 [?62;c"},
    {"OSC reply ended by ST", "\x1b]11;rgb:0000/0000/0000\x1b\\w", "]11;rgb:0000/0000/0000 P87"},
    {"OSC reply ended by BEL", "\x1b]11;rgb:1/2/3\aw", "]11;rgb:1/2/3 P87"},
    {"DCS reply", "\x1bP>|kitty(0.26)\x1b\\w", "P>|kitty(0.26) P87"},
    // unknown and malformed
    {"unknown CSI passed on as a reply", "\x1b[5;5;5zw", "[5;5;5z P87"},
    {"second private marker", "\x1b[1?2uw", "P87"},
    {"parameter after intermediate", "\x1b[1$2uw", "P87"},
    {"unknown event type", "\x1b[119;1:9uw", "P87"},
    {"key code missing", "\x1b[;5uw", "P87"},
    {"overlong sequence", "\x1b[" + std::string(100, '1') + "uw", "P87"},
    {"huge number saturates", "\x1b[99999999999999999999uw", "P87"},
    {"control byte cuts a sequence", "\x1b[12\x03", "P67+ctrl"},
    {"ESC cuts a sequence", "\x1b[12\x1b[119u", "P87*"},
    {"ESC cuts a string", "\x1b]11;x\x1b[119u", "P87*"},
    {"X10 mouse report skipped", "\x1b[M !!w", "P87"},
    {"SGR mouse report is a reply", "\x1b[<0;10;5Mw", "[<0;10;5M P87"},
};

// The parser is new on each call, so no stream inherits a half-read sequence from the one before.
// Only Feed runs, at time 0, and the clock does not move afterwards: a stream that ends in a lone
// Escape would leave it held back and out of the log. Such streams belong in kTimedCases.
std::string ParseWhole(const std::string& Bytes)
{
    KeyInputParser Parser;
    KeyInputRecorder Recorder;
    Parser.Feed(reinterpret_cast<const unsigned char*>(Bytes.data()), unsigned(Bytes.size()), 0, Recorder);
    return Recorder.m_Log;
}

} // namespace

// Each recorded stream, fed in one read.
TEST(KeyInputParser, RecordedStreams)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run lists each failing stream by
    // name.
    for (const SStreamCase& Case : kStreamCases)
        EXPECT_EQ(ParseWhole(Case.m_Bytes), Case.m_Expected) << Case.m_Name;
}

// Each stream split in two at every point, and fed a byte at a time: the same events.
TEST(KeyInputParser, SplitAtEveryPoint)
{
    for (const SStreamCase& Case : kStreamCases)
    {
        const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(Case.m_Bytes.data());
        const unsigned Length = unsigned(Case.m_Bytes.size());
        // Both pieces hold at least one byte: the three bytes of ESC [ A are cut after 1 and after
        // 2. A stream of a single byte skips this loop and is covered by the byte-by-byte pass
        // below.
        for (unsigned Split = 1; Split < Length; ++Split)
        {
            KeyInputParser Parser;
            KeyInputRecorder Recorder;
            // The two reads are 1000 microseconds apart, well inside the 40000 that a lone Escape
            // waits. A cut right after ESC must therefore still give P38* for ESC [ A, not P27
            // followed by the keys [ and A.
            Parser.Feed(pBytes, Split, 1000, Recorder);
            Parser.Feed(pBytes + Split, Length - Split, 2000, Recorder);
            EXPECT_EQ(Recorder.m_Log, Case.m_Expected) << Case.m_Name << " split at " << Split;
        }
        KeyInputParser Parser;
        KeyInputRecorder Recorder;
        // One microsecond per byte keeps even the overlong sequence, about a hundred bytes, far
        // below the Escape wait, so only the cutting is tested here and not the timeouts.
        for (unsigned Index = 0; Index < Length; ++Index)
            Parser.Feed(pBytes + Index, 1, 1000 + Index, Recorder);
        EXPECT_EQ(Recorder.m_Log, Case.m_Expected) << Case.m_Name << " byte by byte";
    }
}

namespace
{

// One timed step: bytes read at a time (microseconds), or only time passing when the bytes are empty.
struct STimedStep
{
    // Counted from the start of the case, not from the step before, and must not go backwards
    // within a case. An Escape read at 1000 is thus checked at 41000, when its 40000 are over.
    uint64_t    m_TimeUs;
    const char* m_Bytes;
};

struct STimedCase
{
    const char* m_Name;
    // A case that needs fewer steps repeats its last time with empty bytes. That also checks that
    // advancing to the same moment twice reports nothing twice: the Escape due at 40000 gives one
    // P27.
    STimedStep  m_Steps[3];
    const char* m_Expected;
};

// Pairs of rows close in on each limit: Escape is still held at 39999 and out at 40000, a string
// still swallows at 100000 but is given up by 300000, a paste runs on at 900000 and is given up by
// 1100000. An overdue wait must end before the new bytes of the same read are parsed: with ESC at
// 0 and "[A" at 50000, Escape comes out first, then [ and A as typed keys (P27 P219 P65+shift).
const STimedCase kTimedCases[] = {
    {"lone Escape waits", {{0, "\x1b"}, {39999, ""}, {39999, ""}}, ""},
    {"lone Escape after the wait", {{0, "\x1b"}, {40000, ""}, {40000, ""}}, "P27"},
    {"sequence completed in time", {{0, "\x1b"}, {30000, "[A"}, {30000, ""}}, "P38*"},
    {"sequence completed too late", {{0, "\x1b"}, {50000, "[A"}, {50000, ""}}, "P27 P219 P65+shift"},
    {"stalled CSI dropped", {{0, "\x1b[12"}, {100000, "w"}, {100000, ""}}, "P87"},
    {"string swallows bytes while it lasts", {{0, "\x1b]11;"}, {100000, "w"}, {100000, ""}}, ""},
    {"stalled string dropped", {{0, "\x1b]11;"}, {300000, "w"}, {300000, ""}}, "P87"},
    {"paste still running", {{0, "\x1b[200~ab"}, {900000, "w"}, {900000, ""}}, ""},
    {"paste whose end never came", {{0, "\x1b[200~ab"}, {1100000, "w"}, {1100000, ""}}, "P87"},
    {"Escape right after a paste", {{0, "\x1b[200~ab\x1b[201~"}, {1000, "\x1b"}, {41000, ""}}, "P27"},
    {"Escape read with a paste's end", {{0, "\x1b[200~ab\x1b[20"}, {1000, "1~\x1b"}, {41000, ""}}, "P27"},
};

} // namespace

// Lone Escape and stalled sequences, with the clock driven by the test.
TEST(KeyInputParser, TimedStreams)
{
    for (const STimedCase& Case : kTimedCases)
    {
        // Each case starts its clock at 0 again, so it needs a parser that has not seen later
        // times.
        KeyInputParser Parser;
        KeyInputRecorder Recorder;
        for (const STimedStep& Step : Case.m_Steps)
        {
            const std::string Bytes = Step.m_Bytes;
            // Empty bytes mean that only the clock moves, which is the one way a lone Escape can
            // come out with no further input.
            if (Bytes.empty())
                Parser.Advance(Step.m_TimeUs, Recorder);
            else
                Parser.Feed(reinterpret_cast<const unsigned char*>(Bytes.data()), unsigned(Bytes.size()), Step.m_TimeUs,
                            Recorder);
        }
        EXPECT_EQ(Recorder.m_Log, Case.m_Expected) << Case.m_Name;
    }
}

// The Escape wait is a setting.
TEST(KeyInputParser, EscapeWaitIsConfigurable)
{
    // The argument replaces the default wait of 40000 microseconds that the timed cases rely on.
    KeyInputParser Parser(10000);
    KeyInputRecorder Recorder;
    const unsigned char Escape = 0x1B;
    Parser.Feed(&Escape, 1, 0, Recorder);
    Parser.Advance(9999, Recorder);
    EXPECT_EQ(Recorder.m_Log, "");
    // The limit is inclusive: at 9999 the Escape is held, at exactly 10000 it is reported, and
    // then the parser has nothing left to wait for.
    Parser.Advance(10000, Recorder);
    EXPECT_EQ(Recorder.m_Log, "P27");
    EXPECT_FALSE(Parser.IsWaiting());
}

namespace
{

// Checks every event a random stream produces and counts them.
class SaneEventChecker : public IKeyInputSink
{
public:
    void OnKeyInput(const SKeyInputEvent& Event) override
    {
        ++m_Events;
        if (Event.m_Type == EKIET_Key)
        {
            // Key 0 would mean a sequence without a known key; those must be dropped, not
            // reported.
            EXPECT_GE(Event.m_VirtualKey, 1u);
            EXPECT_LE(Event.m_VirtualKey, 255u);
            EXPECT_LE(unsigned(Event.m_Action), unsigned(EKA_Release));
            // Only the six low bits may appear. The lock bits 64 and 128 have to be masked before
            // an event is sent.
            EXPECT_EQ(Event.m_Modifiers & ~63u, 0u);
        }
        if (Event.m_Type == EKIET_Reply)
        {
            // DescribeKeyInput loops up to this count over m_Params, so a larger one would read
            // past the parameters.
            EXPECT_LE(Event.m_Reply.m_ParamCount, SKeyInputReply::kMaxParams);
            EXPECT_LE(Event.m_Reply.m_TextLength, SKeyInputReply::kMaxText);
            // The text is zero-terminated even at full length, so m_Text needs room for kMaxText
            // characters and one more.
            EXPECT_EQ(Event.m_Reply.m_Text[Event.m_Reply.m_TextLength], 0);
        }
    }

    unsigned m_Events = 0;
};

} // namespace

// Garbage in random pieces at random times: every event is sane, and once the waits are over the
// parser reads a key event exactly again.
TEST(KeyInputParser, SurvivesRandomBytes)
{
    // bytes that build sequences are drawn often, so the garbage reaches deep parser states
    static const unsigned char kAlphabet[] = {0x1B, '[', ']', 'O', 'P', '?', ';', ':', '0', '1', '2', '9',
                                               'u', '~', 'A', 'M', '$', 'c', 0x07, '\\', 0x03, 0x80, 0xFF, 'w'};
    // The fixed start value makes each run produce the same bytes, so a failing round number can
    // be run again. It sits outside the loop so that the rounds differ from each other.
    uint32_t Random = 12345;
    auto Next = [&Random]() {
        Random = Random * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after very few steps, the last one simply
        // alternating; the shift drops them, since the remainders taken below depend on them.
        return Random >> 8;
    };
    for (unsigned Round = 0; Round < 300; ++Round)
    {
        KeyInputParser Parser;
        SaneEventChecker Checker;
        uint64_t Now = 0;
        const unsigned Pieces = 1 + Next() % 20;
        for (unsigned Piece = 0; Piece < Pieces; ++Piece)
        {
            unsigned char Bytes[64];
            // From 0 to 63 bytes, so an empty read is tried too.
            const unsigned Length = Next() % sizeof(Bytes);
            for (unsigned Index = 0; Index < Length; ++Index)
                Bytes[Index] = Next() % 3 == 0 ? (unsigned char)(Next() & 0xFF) : kAlphabet[Next() % sizeof(kAlphabet)];
            // Steps of 0 to 59999 microseconds fall on both sides of the Escape wait, so some
            // sequences are cut by time and others continue.
            Now += Next() % 60000;
            Parser.Feed(Bytes, Length, Now, Checker);
        }
        // Two seconds is longer than the longest wait the timed cases show, that of a paste
        // without an end, so whatever state the garbage left must be dropped here.
        Parser.Advance(Now + 2000000, Checker);
        EXPECT_FALSE(Parser.IsWaiting()) << "round " << Round;

        // A fresh recorder but the same parser: the log then holds only what follows the garbage,
        // and any leftover state would change the single P87*.
        KeyInputRecorder Recorder;
        const std::string Press = "\x1b[119u";
        Parser.Feed(reinterpret_cast<const unsigned char*>(Press.data()), unsigned(Press.size()), Now + 2000000, Recorder);
        EXPECT_EQ(Recorder.m_Log, "P87*") << "round " << Round;
    }
}
