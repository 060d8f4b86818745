// gameresults -- the result of each game of the run, and at the end of an interactive run the line
// that shows the last one and the best results so far, kept between runs (bestresults.h).
//
// The program loop ends each game with EndGameResult; the frame adds the time of every step the
// world took. After the screen is given back, ShowGameResults prints one line on standard output
// and keeps the best results, unless QUARNIX_SCORES=off; a failure to keep them is reported on
// standard error and changes nothing else (the exit status included). Headless runs and replays
// show nothing and neither read nor write the best results.
#pragma once

void AddPlayedTime(float DeltaTime);   // a frame in which the world took this step
void EndGameResult();                  // a game has ended: its wave, kills and time join the run's
// The line of results, after the best results were read and kept when KeepBest.
void ShowGameResults(bool KeepBest);
