// keyinputsink -- the receiver of what the terminal input parser finds.
#pragma once

#include "keyinputevent.h"

class IKeyInputSink
{
public:
    virtual ~IKeyInputSink() {}
    // one event, in stream order; valid during the call only
    virtual void OnKeyInput(const SKeyInputEvent& Event) = 0;
};
