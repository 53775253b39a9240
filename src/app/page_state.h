// What the web page (and its tests in a real browser) can ask the running game: the scene, a few
// numbers of the player's record, the pop-ups shown and where the buttons a player would touch
// are, in drawn pixels from the top-left corner.
#pragma once

#include <string>

namespace app {

class Bot;

// One JSON object: scene, level, gold, taps, tutorial, popups (names), buttons (name: [x, y] of
// the ones a touch would reach now: agreement, tap, buy, upgrade, challenge tab), places (the
// tabs' centres, whatever covers them), and with a bot its fights_won and fights_lost.
std::string PageState();

// The bot playing in the page, if any, whose counts the state includes.
void SetPageBot(const Bot* bot);

}  // namespace app
