#pragma once

#include <QString>

namespace vigilo {

// What a click on a teacher's cell enters when no mark is chosen. Manual:
// nothing (a number button writes its number). Automatic: the counter, which
// then moves on to the next class and wraps after the grade's last class.
class EntryMode {
public:
    bool isAutomatic() const { return m_automatic; }
    // The number the next automatic entry writes; 0 in manual mode.
    int autoNumber() const { return m_autoNumber; }
    // The palette's caption: "手動" or "自動".
    QString caption() const;

    void setManual();
    // Starts counting at 1. A grade without classes has nothing to count:
    // false, and the mode stays as it was.
    bool setAutomatic(int classCount);
    // A number button in automatic mode: the counter goes there when the
    // grade has that class. Returns whether it did.
    bool pickAutoNumber(int n, int classCount);
    // After an automatic entry.
    void advance(int classCount);
    // The class count changed under an automatic counter: one that no longer
    // fits starts again at 1, and without classes the mode falls back to
    // manual. Returns whether automatic entry can go on.
    bool fitToClassCount(int classCount);

    bool operator==(const EntryMode &) const = default;

private:
    bool m_automatic = false;
    int m_autoNumber = 0;
};

} // namespace vigilo
