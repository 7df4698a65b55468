#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <stdexcept>
#include <string>

namespace vigilo {

// What a teacher or a file can get wrong, told in the program's Japanese:
// the message is the user-facing text; the error box adds the full stop.
// It travels as an exception where it must cross many frames (file I/O);
// nearer rules answer with a value (an optional problem, ReadError).
class VigiloError : public std::runtime_error {
public:
    explicit VigiloError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A broken contract inside the program: a caller passed an index or a
// bounded value outside its range. A bug, not the teacher's doing: it
// asserts in debug builds, is logged as critical and refused in release
// builds, and never reaches the teacher as a box.
class RangeError : public std::logic_error {
public:
    RangeError() : std::logic_error("a value outside its range") {}
    RangeError(int value, int lo, int hi)
        : std::logic_error("value " + std::to_string(value) + " outside " + std::to_string(lo) + ".."
                           + std::to_string(hi))
    {
    }
};

Q_DECLARE_LOGGING_CATEGORY(lcContract)

// Refuses (RangeError) unless lo <= value <= hi.
inline int checkRange(int value, int lo, int hi)
{
    if (value < lo || value > hi) {
        qCCritical(lcContract, "value %d outside %d..%d", value, lo, hi);
        throw RangeError(value, lo, hi);
    }
    return value;
}

} // namespace vigilo
