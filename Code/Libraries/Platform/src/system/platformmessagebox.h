// platformmessagebox -- the blocking Abort / Retry / Ignore question of a failed check.
//
// The answer comes from the installed handler: the game draws its box over the screen; tests
// install their own. Without a handler, QUARNIX_ASSERT_ANSWER (abort, retry or ignore) answers
// when it is set; otherwise the question is asked on the controlling terminal (/dev/tty) when
// standard input is one, else the answer is Ignore, so an unattended run reports each failing
// site once.
#pragma once

enum EMessageBoxResult
{
    EMBR_Abort,
    EMBR_Retry,
    EMBR_Ignore,
};

typedef EMessageBoxResult (*MessageBoxHandler)(const char* pText, const char* pCaption);

// blocks until answered
EMessageBoxResult PlatformMessageBox(const char* pText, const char* pCaption);
// installs a handler (null: default); returns the previous one
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler Handler);
// the answer QUARNIX_ASSERT_ANSWER names (ignore by default)
EMessageBoxResult PlatformDefaultAnswer();
