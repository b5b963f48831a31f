// SPDX-License-Identifier: MIT
// TForm: a top-level window with a fixed client area and chosen title-bar buttons.
//
// Where it departs from QWidget:
//  - titleButtons chooses the title-bar buttons; the border is always fixed, so the client
//    area keeps the size given in the window description;
//  - fontPixelHeight sets the font's size in pixels, and narrows a fallback font where the
//    designed family is missing, so that captions keep fitting;
//  - position DesktopCenter centres the whole window, frame included, on the desktop the first
//    time it is shown; later showings keep the place where it was. The frame is the one the
//    window manager reports (see wmframe.h), asked for before the window is mapped so that it
//    appears in its place at once; if the manager later reports another frame, the window is
//    centred once more on that;
//  - shown() is emitted each time the window is shown;
//  - when the window itself holds the focus (see TBitBtn), Tab starts again from the first
//    control of the tab order, Shift+Tab from the last;
//  - a screen reader meets it as a window (frame) named by its caption, not as a client area.
#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ windowTitle WRITE setCaption)
    Q_PROPERTY(TitleButtons titleButtons READ titleButtons WRITE setTitleButtons)
    Q_PROPERTY(Position position READ position WRITE setPosition)
    Q_PROPERTY(int fontPixelHeight READ fontPixelHeight WRITE setFontPixelHeight)

public:
    enum TitleButton { SystemMenu = 0x1, Minimize = 0x2, Maximize = 0x4 };
    Q_DECLARE_FLAGS(TitleButtons, TitleButton)
    Q_FLAG(TitleButtons)
    enum Position { Designed, DesktopCenter };
    Q_ENUM(Position)

    explicit TForm(QWidget* parent = nullptr);

    void setCaption(const QString& caption);

    TitleButtons titleButtons() const { return titleButtons_; }
    void setTitleButtons(TitleButtons buttons);

    Position position() const { return position_; }
    void setPosition(Position position) { position_ = position; }

    int fontPixelHeight() const { return font().pixelSize(); }
    void setFontPixelHeight(int pixels);

    // Where the window goes on the desktop: centred, frame included, never off the top left.
    static QPoint centredOn(const QRect& desktop, const QSize& frameSize);

signals:
    void shown();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    bool focusNextPrevChild(bool next) override;

private:
    std::optional<QMargins> framePerQt() const;
    void frameReported(const std::optional<QMargins>& frame);
    void centreWith(const QMargins& frame);

    TitleButtons titleButtons_ = SystemMenu;
    Position position_ = Designed;
    bool placed_ = false;
    bool settling_ = false;  // first showing: the frame may still be reported
    QMargins centredWith_;   // the frame the window was last centred with
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TForm::TitleButtons)
