/*
 * A QSpinBox that lets any whole number be typed, even one out of range, and clamps it only when
 * the text is corrected. validate rejects only characters that cannot belong to a number. It calls
 * text Acceptable when it is a whole number already inside the range, and Intermediate otherwise.
 * fixup replaces the number between prefix and suffix with correctedValue, the one clamping rule
 * that both functions share.
 */
#include "widgets/BoundedSpinBox.h"

#include <QFocusEvent>

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace vigilo {

namespace {

bool isTypable(QChar c, const QLocale &locale)
{
    return c.isDigit() || c == u'+' || c == u'-' || c == u'.' || locale.decimalPoint() == QString(c)
        || locale.negativeSign() == QString(c) || locale.positiveSign() == QString(c);
}

const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));

} // namespace

BoundedSpinBox::BoundedSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int BoundedSpinBox::correctedValue(const QString &text, int minimum, int maximum)
{
    const QString t = text.trimmed();
    // Text that is not an optional sign followed by ASCII digits, such as "2.5" or "", reads as
    // the minimum.
    if (!wholeNumber.match(t).hasMatch())
        return minimum;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok) // too many digits for any field: the bound on its side
        return t.startsWith(u'-') ? minimum : maximum;
    // With a range of 0..40, "-3" gives 0 and "25" gives 25.
    return int(std::clamp<qlonglong>(n, minimum, maximum));
}

QValidator::State BoundedSpinBox::validate(QString &input, int &pos) const
{
    // Only the text between the prefix and the suffix is judged.
    const QString body = input.mid(prefix().size(), input.size() - prefix().size() - suffix().size()).trimmed();
    for (QChar c : body)
        if (!isTypable(c, locale()))
            return QValidator::Invalid;
    // Acceptable only when the number is unchanged by clamping. A rejection by QSpinBox becomes
    // Intermediate, so a key is never dropped: with a range of 1..40, typing "50" stays as typed
    // and fixup turns it into 40.
    if (wholeNumber.match(body).hasMatch() && correctedValue(body, minimum(), maximum()) == body.toLongLong())
        return QSpinBox::validate(input, pos) == QValidator::Invalid ? QValidator::Intermediate
                                                                      : QValidator::Acceptable;
    return QValidator::Intermediate;
}

void BoundedSpinBox::fixup(QString &input) const
{
    const QString body = input.mid(prefix().size(), input.size() - prefix().size() - suffix().size());
    input = prefix() + textFromValue(correctedValue(body, minimum(), maximum())) + suffix();
}

void BoundedSpinBox::focusInEvent(QFocusEvent *event)
{
    QSpinBox::focusInEvent(event);
    // Focus by mouse keeps the caret where the click put it.
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

} // namespace vigilo
