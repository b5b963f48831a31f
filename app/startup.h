// SPDX-License-Identifier: MIT
// Start-up: the application's look, and the three windows created in order and owned until the
// program ends.
#pragma once

#include <memory>
#include <vector>

class QApplication;
class TForm1;
class TInstructionsForm;

// The classic Windows look the windows were designed for: style, system colours and the
// Tahoma font where the system has it.
void setUpLook(QApplication& app);

// Loads Debian's fonts-wine Tahoma, a free font with the original metrics, from its folder,
// which fontconfig does not search; false when it is not installed (Qt then falls back to a
// wider sans font).
bool addTahoma();

// Creates Form1 (shown at once, centred), then the instructions window of every language in the
// texts library's list (hidden), among them Form2 and Form3, and sets the program-wide
// references. The windows live as long as this object.
class Windows {
public:
    Windows();
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

private:
    std::unique_ptr<TForm1> form1_;
    std::vector<std::unique_ptr<TInstructionsForm>> instructions_;
};
