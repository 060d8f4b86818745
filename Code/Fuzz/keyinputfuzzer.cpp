// keyinputfuzzer -- the terminal input parser and the key-state source on any byte stream.
//
// Input: a settings byte, two bytes seeding how the stream is cut into reads and how much time
// passes between them, then the byte stream itself. Checked:
//   - every event is well formed (key codes 1 to 255, known actions, bounded reply fields);
//   - the parser is a function of the bytes and their times: the stream fed in one read, and fed
//     in many reads at the same instant, gives the same events;
//   - once enough quiet time has passed no partial sequence or paste is held;
//   - the key-state source, fed the stream in timed reads with the protocol on or off, answers
//     every query, and without release events every key is up after a long silence.
#include "fuzzsupport.h"
#include "keyinputparser.h"
#include "keyinputsettings.h"
#include "keysource.h"

#include <csignal>
#include <cstring>
#include <vector>

namespace
{
const uint64_t kStartUs = 1000000;
const uint64_t kQuietUs = 10000000;   // longer than every timeout of the parser and the hold rule

// A small generator for the cuts and the gaps, so the stream itself stays untouched by choices.
struct SCutter
{
    uint32_t m_State;
    unsigned Next(unsigned Limit)
    {
        m_State = m_State * 1103515245u + 12345u;
        return (m_State >> 16) % Limit;
    }
};

struct SRecorder : IKeyInputSink
{
    std::vector<SKeyInputEvent> m_Events;

    void OnKeyInput(const SKeyInputEvent& Event) override
    {
        switch (Event.m_Type)
        {
        case EKIET_Key:
            FUZZ_CHECK(Event.m_VirtualKey >= 1 && Event.m_VirtualKey <= 255);
            FUZZ_CHECK(Event.m_Action == EKA_Press || Event.m_Action == EKA_Repeat || Event.m_Action == EKA_Release);
            FUZZ_CHECK(Event.m_Modifiers < 64);
            break;
        case EKIET_FocusIn:
        case EKIET_FocusOut:
            break;
        case EKIET_Reply:
            FUZZ_CHECK(Event.m_Reply.m_ParamCount <= SKeyInputReply::kMaxParams);
            FUZZ_CHECK(Event.m_Reply.m_TextLength <= SKeyInputReply::kMaxText);
            FUZZ_CHECK(Event.m_Reply.m_Text[Event.m_Reply.m_TextLength] == 0);
            break;
        default:
            FUZZ_CHECK(!"an event of no known type");
        }
        m_Events.push_back(Event);
    }
};

bool SameEvent(const SKeyInputEvent& A, const SKeyInputEvent& B)
{
    if (A.m_Type != B.m_Type)
        return false;
    if (A.m_Type == EKIET_Key)
        return A.m_VirtualKey == B.m_VirtualKey && A.m_Action == B.m_Action && A.m_Modifiers == B.m_Modifiers &&
               A.m_Escaped == B.m_Escaped;
    if (A.m_Type != EKIET_Reply)
        return true;
    const SKeyInputReply& X = A.m_Reply;
    const SKeyInputReply& Y = B.m_Reply;
    return X.m_Introducer == Y.m_Introducer && X.m_Private == Y.m_Private && X.m_Intermediate == Y.m_Intermediate &&
           X.m_Final == Y.m_Final && X.m_ParamCount == Y.m_ParamCount &&
           memcmp(X.m_Params, Y.m_Params, X.m_ParamCount * sizeof(int)) == 0 && X.m_TextLength == Y.m_TextLength &&
           memcmp(X.m_Text, Y.m_Text, X.m_TextLength) == 0;
}

// The same bytes at the same instant, whole and in pieces, give the same events.
void CheckPieces(const uint8_t* pStream, unsigned Length, uint64_t EscapeTimeoutUs, SCutter Cutter)
{
    KeyInputParser Whole(EscapeTimeoutUs);
    SRecorder WholeEvents;
    Whole.Feed(pStream, Length, kStartUs, WholeEvents);

    KeyInputParser Pieces(EscapeTimeoutUs);
    SRecorder PieceEvents;
    for (unsigned Offset = 0; Offset < Length;)
    {
        unsigned Piece = 1 + Cutter.Next(17);
        Piece = Piece < Length - Offset ? Piece : Length - Offset;
        Pieces.Feed(pStream + Offset, Piece, kStartUs, PieceEvents);
        Pieces.Advance(kStartUs, PieceEvents);
        Offset += Piece;
    }
    FUZZ_CHECK(Whole.IsWaiting() == Pieces.IsWaiting() && Whole.IsInPaste() == Pieces.IsInPaste());

    Whole.Advance(kStartUs + kQuietUs, WholeEvents);
    Pieces.Advance(kStartUs + kQuietUs, PieceEvents);
    FUZZ_CHECK(!Whole.IsWaiting() && !Whole.IsInPaste());
    FUZZ_CHECK(WholeEvents.m_Events.size() == PieceEvents.m_Events.size());
    for (size_t i = 0; i < WholeEvents.m_Events.size(); ++i)
        FUZZ_CHECK(SameEvent(WholeEvents.m_Events[i], PieceEvents.m_Events[i]));
}

uint64_t s_NowUs = 0;
uint64_t ReadFakeClock()
{
    return s_NowUs;
}

// A key source whose bytes for the terminal go nowhere.
class QuietKeySource : public KeySource
{
public:
    using KeySource::KeySource;

protected:
    void Send(const char*, unsigned) override {}
};

unsigned s_Signals = 0;
void CountSignal(int Signal)
{
    FUZZ_CHECK(Signal == SIGINT || Signal == SIGTSTP);
    ++s_Signals;
}

// The source as the terminal back-end drives it, with reads at the times the cutter picks.
void CheckSource(const uint8_t* pStream, unsigned Length, uint8_t Settings, SCutter Cutter)
{
    SKeyInputSettings KeySettings;
    const EKeySourceMode Modes[] = {EKSM_Auto, EKSM_Legacy, EKSM_Kitty};
    KeySettings.m_Mode = Modes[Settings % 3];
    KeySettings.m_EscapeTimeoutUs = (Settings & 8) ? 1 : 40000;
    s_NowUs = kStartUs;

    QuietKeySource Source(-1, KeySettings);
    Source.SetClock(ReadFakeClock);
    Source.SetSignalFunction(CountSignal);
    Source.StartDetection();
    if (Settings & 4)
        Source.OnScreenEntered();

    for (unsigned Offset = 0; Offset < Length;)
    {
        unsigned Piece = 1 + Cutter.Next(64);
        Piece = Piece < Length - Offset ? Piece : Length - Offset;
        Source.FeedBytes(pStream + Offset, Piece);
        Offset += Piece;

        const unsigned Gap = Cutter.Next(8);
        s_NowUs += Gap < 4 ? 0 : Gap == 4 ? 1000 : Gap == 5 ? 16000 : Gap == 6 ? 60000 : 700000;
        for (unsigned Key = 0; Key < 260; ++Key)
            Source.IsKeyDown(Key);
        unsigned Taken = 0;
        while (Cutter.Next(4) == 0 && Source.TakeKeyPress(&Taken))
            FUZZ_CHECK(Taken >= 1 && Taken <= 255);
        if (Cutter.Next(64) == 0)
            Source.ReleaseAllKeys();
    }

    // Without release events nothing can keep a key down through a long silence (the first quiet
    // spell may still end a lone Escape, which the second lets go).
    for (int Spell = 0; Spell < 2; ++Spell)
    {
        s_NowUs += kQuietUs;
        Source.FeedBytes(pStream, 0);
    }
    if (!Source.IsReportingReleases())
        for (unsigned Key = 0; Key < 256; ++Key)
            FUZZ_CHECK(!Source.IsKeyDown(Key));
    Source.OnScreenLeaving();
    for (unsigned Key = 0; Key < 256; ++Key)
        FUZZ_CHECK(!Source.IsKeyDown(Key));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t Size)
{
    static const bool s_Started = (FuzzStart(nullptr), true);
    (void)s_Started;

    FuzzReader Reader(pData, Size);
    const uint8_t Settings = Reader.Byte();
    SCutter Cutter = {Reader.Word()};
    size_t Length = 0;
    const uint8_t* pStream = Reader.TakeRest(&Length);

    CheckPieces(pStream, unsigned(Length), (Settings & 8) ? 1 : 40000, Cutter);
    CheckSource(pStream, unsigned(Length), Settings, Cutter);
    return 0;
}
