// What the web page (and its tests in a real browser) can ask the running game: the scene, a few
// numbers of the player's record, the pop-ups shown and where the buttons a player would touch
// are, in drawn pixels from the top-left corner.
#pragma once

#include <string>

namespace app {

class Bot;

// One JSON object: scene, level, gold, taps, tutorial, popups (names), buttons (name: [x, y] of
// the ones a touch would reach now: agreement, tap, buy, upgrade, challenge tab, settings, and the
// settings' export and import), places (the tabs' centres, whatever covers them), safe_area (the
// cut-outs kept clear, drawn pixels at each edge), and with a bot its fights_won and fights_lost.
std::string PageState();

// The bot playing in the page, if any, whose counts the state includes.
void SetPageBot(const Bot* bot);

// The page goes out of sight or is closing (the browser may end a hidden page without another
// word): what the desktop writes when the game quits is written now. The moments the idle gold
// and the stamina count the time away from are stamped, settings a full storage refused are tried
// again, and the log writes out. The game goes on if the page comes back.
void PageHidden();

}  // namespace app
