#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QWidget>

// Types text the way an input method does: preedit first, then the commit.
// QTest::keyClicks cannot type Japanese.
inline void typeText(QWidget *target, const QString &text)
{
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(target, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}
