// SPDX-License-Identifier: MIT
// TEdit: a single-line text field whose text is the record it holds.
//
// Where it departs from QLineEdit:
//  - no length limit (QLineEdit cuts text at 32,767 characters without a word);
//  - setText with the text it already holds does nothing; with a different text it emits
//    changed() before it returns, visible or not;
//  - the text is kept as a plain string, and the line editor that shows it is only created and
//    filled while the field is visible, so a hidden field holding a long text costs nothing to
//    change.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

class TEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)

public:
    explicit TEdit(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // The same as setText(text() + suffix).
    void append(QStringView suffix);

    // The line editor while the field is visible; nullptr before it was first shown.
    QLineEdit* editor() const { return editor_; }

signals:
    void changed();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void textEdited(const QString& text);
    void syncEditor();

    QString text_;
    QLineEdit* editor_ = nullptr;
};
