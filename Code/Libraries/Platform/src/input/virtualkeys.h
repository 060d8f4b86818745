// virtualkeys -- the one vocabulary of key codes: Windows virtual-key codes from 0 to 255.
//
// Every key the engine names goes by these codes: the keyboard's signals, the game's controls, key
// scripts and replays, and every key source (the terminal's parser, evdev, the Windows console).
// Letters are their upper-case characters ('W' is EVK_W, 87) and digits their characters (48 to
// 57). Left and right modifier keys keep their own codes (160 to 165); the polled state folds them
// into Shift 16, Control 17 and Alt 18.
#pragma once

static const unsigned kNumVirtualKeys = 256;   // codes run from 0 to 255

enum EVirtualKey
{
    EVK_Backspace    = 8,
    EVK_Tab          = 9,
    EVK_Clear        = 12,
    EVK_Enter        = 13,
    EVK_Shift        = 16,
    EVK_Control      = 17,
    EVK_Alt          = 18,
    EVK_Escape       = 27,
    EVK_Space        = 32,
    EVK_PageUp       = 33,
    EVK_PageDown     = 34,
    EVK_End          = 35,
    EVK_Home         = 36,
    EVK_Left         = 37,
    EVK_Up           = 38,
    EVK_Right        = 39,
    EVK_Down         = 40,
    EVK_Insert       = 45,
    EVK_Delete       = 46,
    EVK_0            = 48,   // digits 48 to 57, as their characters
    EVK_A            = 65,
    EVK_B            = 66,
    EVK_C            = 67,
    EVK_D            = 68,
    EVK_E            = 69,
    EVK_F            = 70,
    EVK_G            = 71,
    EVK_H            = 72,
    EVK_I            = 73,
    EVK_J            = 74,
    EVK_K            = 75,
    EVK_L            = 76,
    EVK_M            = 77,
    EVK_N            = 78,
    EVK_O            = 79,
    EVK_P            = 80,
    EVK_Q            = 81,
    EVK_R            = 82,
    EVK_S            = 83,
    EVK_T            = 84,
    EVK_U            = 85,
    EVK_V            = 86,
    EVK_W            = 87,
    EVK_X            = 88,
    EVK_Y            = 89,
    EVK_Z            = 90,
    EVK_F1           = 112,
    EVK_LeftShift    = 160,
    EVK_RightShift   = 161,
    EVK_LeftControl  = 162,
    EVK_RightControl = 163,
    EVK_LeftAlt      = 164,
    EVK_RightAlt     = 165,
    // The key of '/' and '?' on a US layout.
    EVK_Slash        = 191,
};
