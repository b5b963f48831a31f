// SPDX-License-Identifier: MIT
// TImage: painting, auto-size, the click event and what a screen reader is told.
#include "timage.h"

#include <QAccessibleWidget>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include "accessibility.h"
#include "picturefile.h"

namespace {

// Draws a picture at the widget's top left, turns a left press and release over it into clicked(),
// and describes it to a screen reader. Setting a file name only marks the picture as pending; the
// next paint decodes it and resizes the widget. Role, press action and clicking all ask at that
// moment whether clicked() is connected, so a handler connected later changes the answers.
class TImageAccessible : public QAccessibleWidget {
public:
    explicit TImageAccessible(TImage* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

    QAccessible::Role role() const override {
        return image()->answersClicks() ? QAccessible::Button : QAccessible::Graphic;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (image()->answersClicks()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) return QAccessibleWidget::doAction(action);
        if (image()->answersClicks() && clickWouldReach(image())) image()->click();
    }

private:
    TImage* image() const { return static_cast<TImage*>(widget()); }
};

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) { installAccessibleInterface<TImage, TImageAccessible>(); }

void TImage::setPictureFile(const QString& fileName) {
    // Decoded when first painted: a picture that starts hidden (the solved board) costs
    // nothing at start-up. Its place and size come with it from the window description.
    pictureFile_ = fileName;
    picture_ = QPixmap();
    pending_ = !fileName.isEmpty();
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (pending_) {
        // Cleared before loading, so a file that fails to load is tried once and not again at each
        // repaint.
        pending_ = false;
        picture_ = loadPicture(pictureFile_, devicePixelRatioF());
        // The size is in logical pixels: a pixmap 200 pixels wide with a ratio of 2 makes the
        // widget 100 wide.
        if (!picture_.isNull()) resize(picture_.deviceIndependentSize().toSize());
    }
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    // Another button pressed while the left one is down clears this, and the left release is then
    // no click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

bool TImage::answersClicks() const { return isSignalConnected(QMetaMethod::fromSignal(&TImage::clicked)); }

void TImage::click() { emit clicked(); }
