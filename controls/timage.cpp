// TImage: painting, auto-size and the click event.
#include "timage.h"

#include <QMouseEvent>
#include <QPainter>

#include "picturefile.h"

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QPixmap& picture) {
    picture_ = picture;
    if (!picture.isNull()) resize(picture.deviceIndependentSize().toSize());
    update();
}

void TImage::setPictureFile(const QString& fileName) {
    pictureFile_ = fileName;
    setPicture(loadPicture(fileName, devicePixelRatioF()));
}

void TImage::paintEvent(QPaintEvent*) {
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
