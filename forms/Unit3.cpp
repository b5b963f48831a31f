// SPDX-License-Identifier: MIT
// The program-wide reference to the English instructions window, set once at start-up.
#include "Unit3.h"

TForm3* Form3 = nullptr;
