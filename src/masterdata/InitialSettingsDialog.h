#pragma once

#include "store/files/Settings.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace Ui {
class InitialSettingsDialog;
}

namespace vigilo {

// The initial settings (form: InitialSettingsDialog.ui): class counts of the three grades, the two print
// switches, and the doors to the class sizes and the roster. The counts are
// mirrored at once into the transaction's working counts.
class InitialSettingsDialog : public QDialog {
    Q_OBJECT
public:
    InitialSettingsDialog(PrintSettings &print, QWidget *mainWindow);
    ~InitialSettingsDialog() override;

    // The transaction's working counts (held by its roster), which the spin
    // fields edit; without them the dialog keeps counts of its own.
    void setWorkClassCounts(std::array<int, kGrades> *counts) { m_workCounts = counts ? counts : &m_ownCounts; }

    // Asked when OK is pressed, before anything is written; false keeps the
    // dialog open.
    void setOkCheck(std::function<bool()> check) { m_okCheck = std::move(check); }

    QSpinBox *classCountField(int grade) const { return m_classCounts[checkRange(grade, 1, kGrades) - 1]; }
    QPushButton *classSizesButton() const;
    QPushButton *teachersButton() const;
    QCheckBox *healthPECheck() const;
    QCheckBox *techHomeCheck() const;
    QPushButton *okButton() const;
    QPushButton *cancelButton() const;

    void updateClassSizesButton();

Q_SIGNALS:
    void classSizesRequested();
    void teachersRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setWorkClassCount(int grade, int value);
    void confirm();

    PrintSettings &m_print;
    std::array<int, kGrades> m_ownCounts{};
    std::array<int, kGrades> *m_workCounts = &m_ownCounts;
    QWidget *m_mainWindow;
    std::function<bool()> m_okCheck;
    std::unique_ptr<Ui::InitialSettingsDialog> m_ui;
    std::array<QSpinBox *, kGrades> m_classCounts{};
};

} // namespace vigilo
