#pragma once

#include <QValidator>

class QLineEdit;

namespace vigilo {

class Messenger;

// Runs every edit of a line edit through AcceptTypedText: look-alikes are
// mapped and an ASCII comma becomes "，" in place; a text CP932 cannot hold is
// refused, the line edit keeps its previous text and cursor, and the messenger
// beeps (QApplication::beep() without one).
//
// It is a QValidator because QLineEdit then undoes a refused change itself,
// for typed keys, pastes and input-method commits alike. Texts set by the
// program are checked too: an unencodable one is shown anyway and beeps.
class TypedTextFilter : public QValidator {
    Q_OBJECT
public:
    explicit TypedTextFilter(Messenger *messenger, QObject *parent = nullptr);
    void setMessenger(Messenger *messenger);
    // While set, a refusal makes no sound (the grid loads cell texts this way).
    void setQuiet(bool quiet);

    State validate(QString &input, int &pos) const override;

private:
    Messenger *m_messenger;
    bool m_quiet = false;
};

// Installs a TypedTextFilter owned by edit as its validator and returns it.
TypedTextFilter *installTypedTextFilter(QLineEdit *edit, Messenger *messenger);

} // namespace vigilo
