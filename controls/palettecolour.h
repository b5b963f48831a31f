// SPDX-License-Identifier: MIT
// Setting one colour of a widget's palette in every colour group, as a control's font colour.
#pragma once

#include <QPalette>
#include <QWidget>

inline void setPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, colour);
    widget->setPalette(palette);
}
