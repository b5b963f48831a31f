// SPDX-License-Identifier: MIT
// TEdit: the field's text and its change event.
#include "tedit.h"

void TEdit::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit changed();
}
