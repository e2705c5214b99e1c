#pragma once

// The table's view of a card is the poker library's card record: `CardRecord`, `suit_type` and
// `card_record`.
#include "poker/cards.h"
