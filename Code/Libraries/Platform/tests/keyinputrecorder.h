// keyinputrecorder -- writes parsed key input as short words, so a test compares one string.
//
//   P87       press of virtual key 87 from a plain byte      R87, U87: repeat, release
//   P87*      the same from an escape sequence (the form that can report releases)
//   P87*w32   the same from a win32-input-mode key record
//   P67+ctrl  with the modifiers held (+shift, +alt, +ctrl, +otherN for the remaining bits N)
//   FocusIn, FocusOut
//   [?11u     a CSI reply: private marker, parameters (empty ones left blank), intermediate, final
//   ]text     a string reply: introducer and body
#pragma once

#include "keyinputsink.h"

#include <string>

inline std::string DescribeKeyInput(const SKeyInputEvent& Event)
{
    std::string Text;
    switch (Event.m_Type)
    {
    case EKIET_Key:
        Text += Event.m_Action == EKA_Press ? "P" : Event.m_Action == EKA_Repeat ? "R" : "U";
        Text += std::to_string(Event.m_VirtualKey);
        if (Event.m_Escaped)
            Text += "*";
        if (Event.m_Record)
            Text += "w32";
        if (Event.m_Modifiers & EKM_Shift)
            Text += "+shift";
        if (Event.m_Modifiers & EKM_Alt)
            Text += "+alt";
        if (Event.m_Modifiers & EKM_Ctrl)
            Text += "+ctrl";
        if (Event.m_Modifiers & ~unsigned(EKM_Shift | EKM_Alt | EKM_Ctrl))
            Text += "+other" + std::to_string(Event.m_Modifiers & ~unsigned(EKM_Shift | EKM_Alt | EKM_Ctrl));
        return Text;
    case EKIET_FocusIn:
        return "FocusIn";
    case EKIET_FocusOut:
        return "FocusOut";
    case EKIET_Reply:
    {
        const SKeyInputReply& Reply = Event.m_Reply;
        Text += Reply.m_Introducer;
        if (Reply.m_Introducer != '[')
            return Text + std::string(Reply.m_Text, Reply.m_TextLength);
        if (Reply.m_Private)
            Text += Reply.m_Private;
        for (unsigned Index = 0; Index < Reply.m_ParamCount; ++Index)
        {
            if (Index > 0)
                Text += ";";
            if (Reply.m_Params[Index] >= 0)
                Text += std::to_string(Reply.m_Params[Index]);
        }
        if (Reply.m_Intermediate)
            Text += Reply.m_Intermediate;
        Text += Reply.m_Final;
        return Text;
    }
    }
    return "?";
}

class KeyInputRecorder : public IKeyInputSink
{
public:
    void OnKeyInput(const SKeyInputEvent& Event) override
    {
        if (!m_Log.empty())
            m_Log += " ";
        m_Log += DescribeKeyInput(Event);
    }

    std::string m_Log;   // every event so far, separated by spaces
};
