// What the kitchen holds of the player's between the bag and the gold counter: the piece on the
// board, the pieces of the current dish already cut, the dishes waiting for or in the pots, and
// the gold of served dishes not yet paid. Stored under "KitchenInFlight" at every change and put
// back at the next start, so that a quit or a kill loses none of it.
//
// Writes to the bag or the gold go beside this record, in their own keys. Before each one the
// record is stored with a note of it (`Pending`): the state before the write, plus what the write
// does and the value it finds. At the next start the value tells whether the write landed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/design_types.h"

struct KitchenRecord {
  static constexpr std::string_view Key = "KitchenInFlight";

  // Limits of a stored record; a longer one is damaged, not a kitchen's.
  static constexpr std::size_t MaxIngredients = 16;
  static constexpr std::size_t MaxDishes = 256;

  struct Ingredient {
    int32_t foodID = 0;
    int32_t need = 0;  // pieces the dish needs of it
    int32_t left = 0;  // pieces still to cut
    bool operator==(const Ingredient&) const = default;
  };

  // The dish being cut.
  struct Dish {
    int32_t enumID = 0;
    int32_t held = 0;    // ingredient of the piece on the board, taken from the bag; 0: none
    int32_t points = 0;  // points left on that piece's bar; 0: a full bar
    std::vector<Ingredient> foods;
    bool operator==(const Dish&) const = default;
  };

  // A finished dish on its way through the pots.
  struct Cooking {
    int32_t seconds = 0;  // cooking time left, whole seconds (the countdown's reading)
    EatType eat = EatType::Normal;
    int32_t gold = 0;
    bool operator==(const Cooking&) const = default;
  };

  // A bag or gold write under way when the record was stored.
  struct Pending {
    enum class Kind : int32_t {
      Take,    // one piece of `id` onto the board
      Pay,     // `amount` gold of a served dish
      Refund,  // the current dish's pieces back into the bag
    };
    Kind kind = Kind::Take;
    int32_t id = 0;
    int32_t amount = 0;
    // What the write changes, as read just before it: (ingredient, count) for the bag, (0, gold)
    // for the gold. The write has landed when any of them reads differently at the next start.
    std::vector<std::pair<int32_t, int32_t>> before;
    bool operator==(const Pending&) const = default;
  };

  std::optional<Dish> dish;
  std::vector<Cooking> cooking;  // in the pots first, then waiting, oldest first
  std::vector<int32_t> gold;     // served, to be paid
  std::optional<Pending> pending;

  bool Empty() const { return !dish && cooking.empty() && gold.empty() && !pending; }

  // The pieces of the current dish that left the bag: those cut and the one on the board.
  std::vector<std::pair<int32_t, int32_t>> PiecesOut() const;

  std::string Encode() const;
  // Absent when the text is not a record this game wrote (`why` says what is wrong).
  static std::optional<KitchenRecord> Decode(std::string_view text, std::string* why = nullptr);

  bool operator==(const KitchenRecord&) const = default;
};
