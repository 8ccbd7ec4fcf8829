// SPDX-License-Identifier: MIT
#pragma once

// The kinds of currency the helpers take; every kind reads and adds to the same stored balance.
enum class eCurrencyType { coins = 0, gold = 1 };
