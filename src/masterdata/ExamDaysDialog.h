#pragma once

#include "store/Model.h"

#include <QDate>
#include <QDialog>

#include <array>

class QButtonGroup;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vigilo {

class GridWidget;

// The exam days of the current page. No OK or Cancel: each day button dates
// its day at once (page caption, day label, period numbers in row 0 of the
// main grid) and steps the calendar to the next day.
class ExamDaysDialog : public QDialog {
    Q_OBJECT
public:
    // today: the date the dialog starts on.
    ExamDaysDialog(Model &m, GridWidget &mainGrid, const std::array<QLabel *, 3> &dayLabels,
               QWidget *mainWindow, QWidget *parent = nullptr, const QDate &today = QDate::currentDate());

    QDate date() const;
    void setDate(const QDate &date); // calendar, year and month fields together

    // Day buttons 0..2, clear 3.
    void setPeriodCount(int index);
    void WritePeriodNumbers();

    QSpinBox *yearField() const { return m_year; }
    QComboBox *monthField() const { return m_month; }
    QCalendarWidget *calendar() const { return m_calendar; }
    QSpinBox *periodField(int day0) const { return m_periods.at(day0); }
    QPushButton *dayButton(int index) const { return m_buttons.at(index); } // 3: "削　除"
    QPushButton *closeButton() const { return m_close; }

private:
    void changeYear(int year);
    void changeMonth(int index);
    void placeInterim();

    Model &m_model;
    GridWidget &m_grid;
    std::array<QLabel *, 3> m_labels;
    QSpinBox *m_year = nullptr;
    QComboBox *m_month = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    std::array<QSpinBox *, 3> m_periods{};
    std::array<QPushButton *, 4> m_buttons{};
    QButtonGroup *m_group = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace vigilo
