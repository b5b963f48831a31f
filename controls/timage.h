// SPDX-License-Identifier: MIT
// TImage: a picture that sizes itself to its picture and reports clicks.
//
// A click is a left press and release over the picture, as on a button; the picture is drawn at
// the top left without scaling. pictureFile names it, and its "@2x" sibling is used on a screen
// with twice the pixel density; a named picture is decoded when it is first painted.
// A screen reader is told that a picture with a click handler (a flag) is a button, which its
// press action clicks; any other picture is a graphic.
#pragma once

#include <QPixmap>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString pictureFile READ pictureFile WRITE setPictureFile)

public:
    explicit TImage(QWidget* parent = nullptr);

    QString pictureFile() const { return pictureFile_; }
    void setPictureFile(const QString& fileName);

    // Whether anything handles clicked(): then the picture is a button to a screen reader.
    bool answersClicks() const;
    // What a left click on the picture does; a screen reader's press action runs it.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool pending_ = false;
    QString pictureFile_;
    bool pressed_ = false;
};
