// SPDX-License-Identifier: MIT
// The program-wide reference to the Turkish instructions window, set once at start-up.
#include "Unit2.h"

TForm2* Form2 = nullptr;
