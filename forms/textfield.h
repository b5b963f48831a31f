// SPDX-License-Identifier: MIT
// The answer record's text fields on the window: TEdit and TMemo seen as puzzle::TextField.
#pragma once

#include <QString>

#include "puzzle/record.h"

// Any control with text() and setText(QString).
template <class Control>
class TextFieldOf final : public puzzle::TextField {
public:
    explicit TextFieldOf(Control* control) : control_(control) {}

    std::string text() const override { return control_->text().toStdString(); }
    void setText(std::string_view text) override {
        control_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

private:
    Control* control_;
};
