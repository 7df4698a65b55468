/*
 * Stands in for the Messenger the windows are given. Info and error texts land in their own lists.
 * Every question from ask or choose is logged in questions and answered from the one answers
 * queue, in the order the calls come. Beeps and folder requests are counted, and chooseFolder
 * returns whatever folder holds.
 */
#pragma once

#include "widgets/Messenger.h"

#include <QString>
#include <QStringList>

#include <deque>

// Records what the windows say and answers their questions from a queue
// (an empty queue answers Yes / the first choice).
class FakeMessenger : public vigilo::Messenger {
public:
    QStringList infos;
    QStringList errors;
    QStringList questions;
    int beeps = 0;
    std::deque<bool> answers;
    QString folder;          // what chooseFolder answers
    int folderRequests = 0;

    void info(QWidget *, const QString &text) override { infos << text; }
    void error(QWidget *, const QString &text) override { errors << text; }
    bool ask(QWidget *, const QString &text) override { questions << text; return next(); }
    bool choose(QWidget *, const QString &text, const QString &, const QString &) override
    {
        questions << text;
        return next();
    }
    void beep() override { ++beeps; }
    QString chooseFolder(QWidget *, const QString &) override
    {
        ++folderRequests;
        return folder;
    }
    // Empties the logs and the queue and zeroes beeps, but leaves folder and folderRequests as
    // they were.
    void clear() { infos.clear(); errors.clear(); questions.clear(); beeps = 0; answers.clear(); }

private:
    // Takes the oldest queued answer, so answers pushed in order line up with the questions in the
    // order they are asked.
    bool next()
    {
        if (answers.empty())
            return true;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
};
