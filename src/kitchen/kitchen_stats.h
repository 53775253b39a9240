// What the kitchen has done in this run: counted where it happens, read by the headless summary
// and by anyone who wants to know how a session went. One set per engine.
#pragma once

#include <cstdint>

#include "platform/engine.h"

struct KitchenStats {
  int64_t taps = 0;          // taps a player made on the tap button (not the automatic ones)
  int64_t piecesCut = 0;     // finished ingredient pieces
  int64_t dishesCooked = 0;  // dishes a pot finished cooking
  int64_t dishesServed = 0;  // dishes eaten and paid for

  static KitchenStats& Current() { return engine::Engine::Current().Service<KitchenStats>(); }
};
