#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QButtonGroup;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace vigilo {

class PageEditor;

// The floating number and mark palette. It lives for the whole run (closing
// it only hides it) and holds the entry mode that the grid's click obeys:
// manual (caption "手動") or automatic ("自動", with the counter AutoNumber).
class NumberPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCommandButtons = 12; // "１".."９", "自動", "削除", "手動"
    static constexpr int kNumberButtons = 9;
    static constexpr int kMarkButtons = 6;     // "☆", "×", "仲" and three of the user's own
    static constexpr int kFirstUserMark = 3;

    // Placed at (NumberLeft, NumberTop) with the user captions of the model;
    // stays hidden until the first grid click shows it.
    NumberPalette(PageEditor &editor, QWidget *parent);

    // --- read by the grid click
    bool isAutomatic() const;           // caption is "自動"
    int autoNumber() const { return AutoNumber; } // 0 in manual mode
    QString downMarkCaption() const;    // empty when no mark button is down

    // After an automatic entry: the counter moves on (wrapping after the
    // class count) and the underline follows.
    void advanceAutoNumber();
    // Automatic mode whose counter no longer fits the grade's class count
    // (the count changed): back to 1, or to manual mode without classes.
    // Returns whether automatic entry can go on.
    bool fitAutoNumberToClassCount();

    void SetManualMode();
    void SetAutomaticMode();            // refused with the beep without classes

    // The main window's closing sequence: manual mode, position and captions
    // into the model, hidden.
    void closePalette();
    // The explicit save: a caption being typed, position and captions into
    // the model; the palette stays as it is.
    void recordIntoModel();
    // The grade changed: an automatic counter above the new class count
    // starts again at 1, and the number buttons follow the new count.
    void gradeChanged();

    // --- the buttons, for whoever drives the palette from outside
    QPushButton *commandButton(int i) const;
    QToolButton *markButton(int i) const;
    QLineEdit *captionEditor() const { return edit; }
    QMenu *userMarkMenu() const { return userMenu; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commandClicked(int i);
    void markClicked(int i);
    void markPressed(int i, Qt::MouseButton button, const QPoint &globalPos);
    void setMarkCaption(int i, const QString &caption);
    void releaseMarks();
    void setUnderlined(int number, bool on); // number 1..9; others are ignored
    void setAutoNumber(int n);
    void applyAutomaticButtons(int classCount);
    void startCaptionEdit();
    void commitCaptionEdit();
    void deleteCaption();
    void storeIntoModel();
    int classCount() const;

    PageEditor &ed;
    int AutoNumber = 0;
    int EditedButton = -1;      // mark button last pressed with the right button
    int editingButton = -1;     // button whose caption the edit box is editing
    std::array<QPushButton *, kCommandButtons> commands{};
    std::array<QToolButton *, kMarkButtons> marks{};
    QButtonGroup *commandGroup = nullptr;
    QButtonGroup *markGroup = nullptr;
    QLineEdit *edit = nullptr;
    QMenu *userMenu = nullptr;
};

} // namespace vigilo
