// SPDX-License-Identifier: MIT
// TBitBtn: a push button that shows a glyph or a caption.
//
// Where it departs from QPushButton:
//  - the glyph is drawn at its own size, centred, with the colour of its bottom-left pixel
//    transparent, so the button face shows around a round picture; glyphFile names it, and
//    its "@2x" sibling is used on a screen with twice the pixel density;
//  - a glyph button is drawn from a picture of the whole button, made once per state by the
//    style and shared by every button with the same glyph (the style's bevel costs far more
//    than a copy, and a click repaints some fourteen coins);
//  - Enter and Return press a focused button, as Space does;
//  - hiding the button that has the keyboard focus leaves the focus on the window itself, so
//    that no other control is pressed by the next key (Qt would move it to the next button);
//  - a button whose focus policy leaves out the mouse (Qt::TabFocus, as the coins' have) takes
//    the focus once its click is done, and when that click hid it the focus goes straight to the
//    window: where a press gives the focus and the click then hides the button, but without the
//    two moves a screen reader would be told of first;
//  - a screen reader's press action does nothing while another window is application-modal,
//    as a click does (Qt's button interface presses anyway).
#pragma once

#include <QPixmap>
#include <QPushButton>

class TBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString glyphFile READ glyphFile WRITE setGlyphFile)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TBitBtn(QWidget* parent = nullptr);

    QString glyphFile() const { return glyphFile_; }
    void setGlyphFile(const QString& fileName);

    QColor fontColor() const { return palette().color(QPalette::ButtonText); }
    void setFontColor(const QColor& color);

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap glyph_;
    QString glyphFile_;
    bool clickingByMouse_ = false;  // inside the click of a mouse release
};
