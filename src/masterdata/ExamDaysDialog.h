#pragma once

#include "store/rules/ExamDays.h"
#include "store/model/SchoolYearDocument.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <memory>

class QButtonGroup;
class QCalendarWidget;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace Ui {
class ExamDaysDialog;
}

namespace vigilo {

// The exam days of the current page. No OK or Cancel: each day button dates
// its day at once and steps the calendar to the next day. The dialog works on
// a copy of the page's row 0 and day captions and reports every change
// through examDaysChanged; it writes neither the document nor any window
// itself. Its form is
// ExamDaysDialog.ui.
class ExamDaysDialog : public QDialog {
    Q_OBJECT
public:
    // The day buttons and the clear button, by id.
    enum Button { FirstDayButton = 0, ClearButton = kDays };

    // today: the date the dialog starts on.
    ExamDaysDialog(const Page &page, QWidget *parent = nullptr, const QDate &today = QDate::currentDate());
    ~ExamDaysDialog() override;

    QDate date() const;
    void setDate(const QDate &date); // calendar, year and month fields together

    // The page's exam days as the dialog has set them so far.
    const ExamDaysEdit &examDays() const { return m_edit; }

    // A day button (0..2) dates its day; ClearButton empties every day.
    void pressButton(int id);

    QSpinBox *yearField() const { return m_year; }
    QComboBox *monthField() const { return m_month; }
    QCalendarWidget *calendar() const { return m_calendar; }
    QSpinBox *periodField(int day0) const { return m_periods.at(day0); }
    QPushButton *dayButton(int id) const { return m_buttons.at(id); } // ClearButton: "削　除"
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void examDaysChanged(const ExamDaysEdit &edit);

private:
    void setUpFields();
    void changeYear(int year);
    void changeMonth(int index);
    void dateDay(int day0);
    void clearDays();
    std::array<int, kDays> periodCounts() const;

    std::unique_ptr<Ui::ExamDaysDialog> m_ui;
    ExamDaysEdit m_edit;
    QSpinBox *m_year = nullptr;
    QComboBox *m_month = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    std::array<QSpinBox *, kDays> m_periods{};
    std::array<QPushButton *, kDays + 1> m_buttons{};
    QPushButton *m_close = nullptr;
};

} // namespace vigilo
