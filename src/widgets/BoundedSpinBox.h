#pragma once

#include <QSpinBox>

namespace vigilo {

// A whole-number field that takes what the teacher types and puts it right
// on leaving: digits, signs and the decimal separator are accepted while
// typing (a plain QSpinBox silently drops a key that would leave the range,
// so "25" became 2), and on focus loss or Return the text becomes the
// nearest bound; text that is no whole number reads as the minimum.
class BoundedSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit BoundedSpinBox(QWidget *parent = nullptr);

    // The value a typed text stands for within [minimum, maximum].
    static int correctedValue(const QString &text, int minimum, int maximum);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    // The field's number is selected whenever the keyboard comes to it (a
    // window opening on it too), so that a typed "4" replaces the "0"
    // instead of making "40".
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace vigilo
