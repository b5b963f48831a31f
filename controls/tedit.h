// SPDX-License-Identifier: MIT
// TEdit: a single-line text field whose text is the record it holds.
//
// The window's two fields are hidden: they hold the click count and the answer sequence and are
// never shown, so TEdit draws nothing and takes no input. Where it departs from QLineEdit:
//  - no length limit (QLineEdit cuts text at 32,767 characters without a word);
//  - setText with the text it already holds does nothing; with a different text it emits
//    changed() before it returns.
#pragma once

#include <QString>
#include <QWidget>

class TEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)

public:
    explicit TEdit(QWidget* parent = nullptr) : QWidget(parent) {}

    const QString& text() const { return text_; }
    void setText(const QString& text);

signals:
    void changed();

private:
    QString text_;
};
