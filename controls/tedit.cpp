// SPDX-License-Identifier: MIT
// TEdit: the field's text, its change event, and the lazily created line editor.
#include "tedit.h"

#include <QLineEdit>
#include <limits>

TEdit::TEdit(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
}

void TEdit::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    syncEditor();
    emit changed();
}

void TEdit::append(QStringView suffix) {
    if (suffix.isEmpty()) return;
    text_.append(suffix);
    syncEditor();
    emit changed();
}

void TEdit::showEvent(QShowEvent* event) {
    if (!editor_) {
        editor_ = new QLineEdit(this);
        editor_->setMaxLength(std::numeric_limits<int>::max());
        editor_->setGeometry(rect());
        setFocusProxy(editor_);
        connect(editor_, &QLineEdit::textEdited, this, &TEdit::textEdited);
        editor_->show();
    }
    syncEditor();
    QWidget::showEvent(event);
}

void TEdit::resizeEvent(QResizeEvent* event) {
    if (editor_) editor_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void TEdit::textEdited(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit changed();
}

void TEdit::syncEditor() {
    // A hidden field is filled when it is shown again.
    if (editor_ && isVisible() && editor_->text() != text_) editor_->setText(text_);
}
