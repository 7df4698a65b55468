#pragma once

#include <QString>
#include <stdexcept>

namespace vigilo {

// Every failure the program reports to the user travels as this exception.
// The message is the user-facing Japanese text; the error box adds the full stop.
class VigiloError : public std::runtime_error {
public:
    explicit VigiloError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// An index or bounded value outside its range.
class RangeError : public VigiloError {
public:
    RangeError() : VigiloError(QStringLiteral("範囲チェックエラー")) {}
};

// Throws RangeError unless lo <= value <= hi.
inline int checkRange(int value, int lo, int hi)
{
    if (value < lo || value > hi)
        throw RangeError();
    return value;
}

} // namespace vigilo
