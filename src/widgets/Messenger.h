#pragma once

#include <QString>

#include <functional>
#include <type_traits>

class QWidget;

namespace vigilo {

// Messages, questions and beeps of the windows go through this, so that a
// test can answer a question and see a message or a beep without a modal box.
class Messenger {
public:
    virtual ~Messenger() = default;
    // Plain notice: caption "Vigilo", one OK button.
    virtual void info(QWidget *parent, const QString &text) = 0;
    // Error box: caption "Vigilo", error icon; the text gets its full stop here.
    virtual void error(QWidget *parent, const QString &text) = 0;
    // Question with Yes and No, caption "警告", question icon. True for Yes.
    virtual bool ask(QWidget *parent, const QString &text) = 0;
    // Question with two named choices, question icon; true for the first.
    virtual bool choose(QWidget *parent, const QString &text, const QString &first,
                        const QString &second) = 0;
    // A refused entry.
    virtual void beep() = 0;
    // A folder to save into; empty when the teacher cancels.
    virtual QString chooseFolder(QWidget *parent, const QString &caption) = 0;
};

// The one way an error reaches the user: runs work, and an error it throws
// (VigiloError or any std::exception) is shown in messenger's error box
// instead of going on up. Without a messenger the error is only swallowed.
// Returns whether work finished without an error.
bool runShowingErrors(Messenger *messenger, QWidget *parent, const std::function<void()> &work);

// A slot for connect() that runs handler through runShowingErrors, so that
// no error crosses back into Qt's event delivery: every handler that can
// fail is connected this way (or catches at its own edge).
template <typename Handler>
auto guarded(Messenger *messenger, QWidget *parent, Handler handler)
{
    return [messenger, parent, handler = std::move(handler)](auto &&...args) {
        runShowingErrors(messenger, parent, [&] {
            // A signal may carry more than the handler takes (clicked's bool).
            if constexpr (std::is_invocable_v<Handler &, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    };
}

// The real one: QMessageBox and QApplication::beep().
class BoxMessenger : public Messenger {
public:
    void info(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    bool ask(QWidget *parent, const QString &text) override;
    bool choose(QWidget *parent, const QString &text, const QString &first,
                const QString &second) override;
    void beep() override;
    QString chooseFolder(QWidget *parent, const QString &caption) override;
};

} // namespace vigilo
