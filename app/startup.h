// SPDX-License-Identifier: MIT
// Start-up: the application's look, and the three windows created in order and owned until the
// program ends.
#pragma once

#include <memory>

class QApplication;
class TForm1;
class TForm2;
class TForm3;

// The classic Windows look the windows were designed for: style, system colours and the
// Tahoma font where the system has it.
void setUpLook(QApplication& app);

// Creates Form1 (shown at once, centred), then Form2 and Form3 (hidden), and sets the
// program-wide references. The windows live as long as this object.
class Windows {
public:
    Windows();
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
};
