// colors -- every colour attribute the game draws with, named once.
//
// An attribute is one byte: the low nibble the foreground colour, the high nibble the background,
// each with the bits blue 1, green 2, red 4 and intensity 8. So 76 (4 * 16 + 12) is bright red on
// red, and 142 (8 * 16 + 14) yellow on dark grey.
#pragma once

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// The heads-up text.
// Bright red: "You have died!", an active power-up.
constexpr unsigned char kAttrHudAlert    = 12;
// Bright blue: the controls line and the wave number.
constexpr unsigned char kAttrHudInfo     = 9;
constexpr unsigned char kAttrHudHelp     = 76;    // bright red on red: how to end or try again
constexpr unsigned char kAttrHudInactive = 8;     // dark grey: a power-up not held
constexpr unsigned char kAttrTitle       = 7;     // light grey: the title line

// The meshes.
constexpr unsigned char kAttrHorizon     = 7;     // light grey mountains
constexpr unsigned char kAttrTreeTrunk   = 4;     // red
constexpr unsigned char kAttrTreeLeaves  = 2;     // green
constexpr unsigned char kAttrShip        = 12;    // bright red
constexpr unsigned char kAttrBoss        = 14;    // yellow
constexpr unsigned char kAttrShot        = 142;   // yellow on dark grey
constexpr unsigned char kAttrExplosion   = 236;   // yellow on bright red
constexpr unsigned char kAttrSpawnEffect = 159;   // white on bright blue
constexpr unsigned char kAttrCockpitSill = 2;     // green
constexpr unsigned char kAttrCockpitStrut = 42;   // bright green on green
constexpr unsigned char kAttrCrack       = 11;    // bright cyan
constexpr unsigned char kAttrPUpHeal     = 13;    // bright magenta body
constexpr unsigned char kAttrPUpSpread   = 9;     // bright blue body
constexpr unsigned char kAttrPUpPower    = 10;    // bright green body
constexpr unsigned char kAttrPUpEmblem   = 15;    // white sign inside every power-up body

// Explosion debris: the first half of the particles, then the second.
constexpr unsigned char kAttrDebrisNear  = 12;    // bright red
constexpr unsigned char kAttrDebrisFar   = 14;    // yellow

// The radar.
constexpr unsigned char kAttrRadarFrame  = 42;    // bright green on green, and the player marker
constexpr unsigned char kAttrBlank       = 0;     // black on black: the radar's empty face
constexpr unsigned char kAttrBlipHeal    = 13;    // bright magenta
constexpr unsigned char kAttrBlipPower   = 10;    // bright green
constexpr unsigned char kAttrBlipSpread  = 9;     // bright blue
constexpr unsigned char kAttrBlipShip    = 12;    // bright red
constexpr unsigned char kAttrBlipBoss    = 14;    // yellow
constexpr unsigned char kAttrBlipShot    = 142;   // yellow on dark grey

// What is drawn for the player over the game: the sight, the pause line, the help.
constexpr unsigned char kAttrSight       = 15;    // white
constexpr unsigned char kAttrPauseLine   = 31;    // white on blue
constexpr unsigned char kAttrHelpFrame   = 9;     // bright blue, as the heads-up text
constexpr unsigned char kAttrHelpText    = 7;     // light grey
constexpr unsigned char kAttrHelpKey     = 15;    // white: the keys and the title
