// TImage: painting, auto-size and the click event.
#include "timage.h"

#include <QMouseEvent>
#include <QPainter>

#include "picturefile.h"

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QPixmap& picture) {
    pending_ = false;
    picture_ = picture;
    if (!picture.isNull()) resize(picture.deviceIndependentSize().toSize());
    update();
}

void TImage::setPictureFile(const QString& fileName) {
    // Decoded when first painted: a picture that starts hidden (the solved board) costs
    // nothing at start-up. Its place and size come with it from the window description.
    pictureFile_ = fileName;
    picture_ = QPixmap();
    pending_ = !fileName.isEmpty();
    update();
}

void TImage::ensurePicture() const {
    if (!pending_) return;
    pending_ = false;
    const_cast<TImage*>(this)->setPicture(loadPicture(pictureFile_, devicePixelRatioF()));
}

QPixmap TImage::picture() const {
    ensurePicture();
    return picture_;
}

void TImage::paintEvent(QPaintEvent*) {
    ensurePicture();
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}
