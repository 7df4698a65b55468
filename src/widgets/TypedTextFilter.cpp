/*
 * Adapts AcceptTypedText to QValidator. validate either refuses the text, beeping unless quiet, or
 * accepts it, replacing the input by its mapped form and moving the cursor to match.
 */
#include "widgets/TypedTextFilter.h"

#include "store/files/Cp932.h"
#include "widgets/Messenger.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>

namespace vigilo {

TypedTextFilter::TypedTextFilter(Messenger *messenger, QObject *parent)
    : QValidator(parent), m_messenger(messenger)
{
}

void TypedTextFilter::setMessenger(Messenger *messenger)
{
    m_messenger = messenger;
}

void TypedTextFilter::setQuiet(bool quiet)
{
    m_quiet = quiet;
}

QValidator::State TypedTextFilter::validate(QString &input, int &pos) const
{
    const std::optional<QString> accepted = AcceptTypedText(input);
    if (!accepted) {
        if (!m_quiet) {
            if (m_messenger)
                m_messenger->beep();
            else
                QApplication::beep();
        }
        // Invalid makes QLineEdit reject the change and keep its previous text.
        return Invalid;
    }
    if (*accepted != input) {
        // The mapping works character for character, so the cursor keeps its
        // place; the clamp only guards against a mapping that changes length.
        const qsizetype grown = accepted->size() - input.size();
        // The cursor moves by the change in length and is clamped to the new text; when the length
        // is the same, pos stays where it was.
        pos = int(std::clamp<qsizetype>(pos + grown, 0, accepted->size()));
        input = *accepted;
    }
    return Acceptable;
}

TypedTextFilter *installTypedTextFilter(QLineEdit *edit, Messenger *messenger)
{
    // The line edit is the filter's parent, so the filter is deleted with it.
    auto *filter = new TypedTextFilter(messenger, edit);
    edit->setValidator(filter);
    return filter;
}

} // namespace vigilo
