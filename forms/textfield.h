// The answer record's text fields on the window: TEdit and TMemo seen as puzzle::TextField.
#pragma once

#include <QString>

#include "puzzle/record.h"

class QtTextField : public puzzle::TextField {
public:
    virtual QString qtText() const = 0;
    virtual void setQtText(const QString& text) = 0;

    std::string text() const override { return qtText().toStdString(); }
    bool isEmpty() const override { return qtText().isEmpty(); }
    void setText(std::string_view text) override { setQtText(fromStd(text)); }
    void append(std::string_view suffix) override { setQtText(qtText() + fromStd(suffix)); }
    void setJoined(const TextField& head, std::string_view separator, const TextField& tail) override {
        const auto* qtHead = dynamic_cast<const QtTextField*>(&head);
        const auto* qtTail = dynamic_cast<const QtTextField*>(&tail);
        if (qtHead && qtTail) {
            // Joined as QString: the long sequence is copied once, with no conversion.
            setQtText(qtHead->qtText() + fromStd(separator) + qtTail->qtText());
            return;
        }
        setText(head.text().append(separator).append(tail.text()));
    }

protected:
    static QString fromStd(std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
};

// Any control with text() and setText(QString); a control with append() appends in place.
template <class Control>
class TextFieldOf final : public QtTextField {
public:
    explicit TextFieldOf(Control* control) : control_(control) {}

    QString qtText() const override { return control_->text(); }
    void setQtText(const QString& text) override { control_->setText(text); }
    void append(std::string_view suffix) override {
        if constexpr (requires { control_->append(QStringView()); })
            control_->append(fromStd(suffix));
        else
            QtTextField::append(suffix);
    }

private:
    Control* control_;
};
