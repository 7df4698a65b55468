#pragma once

#include "store/model/EntryMode.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace Ui {
class NumberPalette;
}

namespace vigilo {

class PageEditor;

// The floating number and mark palette (its form is NumberPalette.ui). It
// lives for the whole run (closing it only hides it) and holds the entry
// mode that the grid's click obeys, shown as its caption ("手動" or "自動")
// and in the strip at its foot. It never takes the keyboard from the grid,
// shown or clicked, except while a caption of the user's own is typed.
class NumberPalette : public QWidget {
    Q_OBJECT
public:
    // Command buttons: "１".."９" (ids 0..8), then the three mode commands.
    enum CommandButton { FirstNumberButton = 0, AutomaticButton = 9, DeleteButton = 10, ManualButton = 11 };
    static constexpr int kCommandButtons = 12;
    static constexpr int kNumberButtons = 9;
    static constexpr int kMarkButtons = 6;     // "☆", "×", "仲" and three of the user's own
    static constexpr int kFirstUserMark = 3;

    // Placed at (NumberLeft, NumberTop) with the user captions of the settings;
    // stays hidden until the first grid click shows it. Its buttons are
    // built then, or when one of them is asked for.
    NumberPalette(PageEditor &editor, QWidget *parent);
    ~NumberPalette() override;

    // --- read by the grid click
    bool isAutomatic() const { return m_mode.isAutomatic(); }
    int autoNumber() const { return m_mode.autoNumber(); } // 0 in manual mode
    QString downMarkCaption() const;    // empty when no mark button is down

    // After an automatic entry: the counter moves on (wrapping after the
    // class count) and the underline follows.
    void advanceAutoNumber();
    // Automatic mode whose counter no longer fits the grade's class count
    // (the count changed): back to 1, or to manual mode without classes.
    // Returns whether automatic entry can go on.
    bool fitAutoNumberToClassCount();
    // An automatic entry was undone: the counter goes back to its number.
    void giveBackAutoNumber(int number);
    // A class typed on the grid in automatic mode: the counter goes there
    // (the entry then advances it).
    void moveAutoNumberTo(int number) { giveBackAutoNumber(number); }

    void setManualMode();
    void setAutomaticMode();            // refused with the beep without classes
    // Undo and redo put the mode and the counter of a step back.
    const EntryMode &entryMode() const { return m_mode; }
    void restoreEntryMode(const EntryMode &mode);

    // The main window's closing sequence: manual mode, position and captions
    // into the settings, hidden.
    void closePalette();
    // The explicit save: a caption being typed, position and captions into
    // the settings; the palette stays as it is.
    void recordIntoSettings();
    // The grade or its class count changed: an automatic counter above the
    // new class count starts again at 1, and the number buttons of either
    // mode follow the new count.
    void gradeChanged();

    // --- the buttons, for whoever drives the palette from outside
    QPushButton *commandButton(int i) const;
    QToolButton *markButton(int i) const;
    QLineEdit *captionEditor() const
    {
        ensureBuilt();
        return m_captionEditor;
    }
    // The mode, shown inside the palette as well as in its caption.
    QLabel *modeLabel() const
    {
        ensureBuilt();
        return m_modeLabel;
    }
    // Said beside the caption editor while its text is wider than the button.
    static QString captionTooWideNotice();
    QMenu *userMarkMenu() const
    {
        ensureBuilt();
        return m_userMarkMenu;
    }
    bool isBuilt() const { return m_ui != nullptr; }

    void setVisible(bool visible) override; // builds the buttons first

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ensureBuilt() const;
    void build();
    void runCommand(int id);
    void pressMark(int id);
    void notePressOnMark(int id, Qt::MouseButton button, const QPoint &globalPos);
    void setMarkCaption(int id, const QString &caption);
    void releaseMarks();
    void setUnderlined(int number, bool on); // number 1..9; others are ignored
    // Underlines the counter of m_mode after it moved away from oldNumber.
    void showAutoNumber(int oldNumber);
    void enableAutomaticButtons(int classCount);
    void enableManualButtons(int classCount);
    void followClassCount();
    void startCaptionEdit();
    void commitCaptionEdit();
    void deleteCaption();
    void tellWhetherCaptionFits();
    void showMode();
    void describeButtons();
    void storeIntoSettings();
    // The caption editor needs the keyboard; everything else leaves it to the grid.
    void takeKeyboard(bool take);
    int classCount() const;

    PageEditor &m_editor;
    std::unique_ptr<Ui::NumberPalette> m_ui; // the form: NumberPalette.ui; built on first use
    EntryMode m_mode;
    int m_rightClickedMark = -1;  // mark button last pressed with the right button
    int m_editedMark = -1;        // mark whose caption the caption editor is editing
    std::array<QPushButton *, kCommandButtons> m_commands{};
    std::array<QToolButton *, kMarkButtons> m_marks{};
    QLineEdit *m_captionEditor = nullptr;
    QLabel *m_modeLabel = nullptr;
    QMenu *m_userMarkMenu = nullptr;
};

} // namespace vigilo
