/*
 * Lets the user pick a date and per-day period counts and turns each button press into an edited
 * copy of the page's row 0 and day captions. setUpFields takes the form's widgets and sets fonts,
 * ranges and locale, and the constructor then groups the buttons and wires the fields. setDate
 * keeps calendar, year field and month box in step with their signals blocked. Every press
 * rebuilds m_edit and emits examDaysChanged with it.
 */
#include "masterdata/ExamDaysDialog.h"

#include "ui_ExamDaysDialog.h"

#include "widgets/UiFont.h"
#include "store/rules/ExamDays.h"
#include "widgets/WindowFrame.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>

namespace vigilo {

namespace {

// The year field and the calendar share these bounds, so a year reachable in one is reachable in
// the other.
constexpr int kMinYear = 2000;
constexpr int kMaxYear = 9999;

} // namespace

// Pixel sizes, locale and elision, which a form file cannot hold; the
// labels then take the room their font needs.
void ExamDaysDialog::setUpFields()
{
    for (QLabel *unit : {m_ui->yearLabel, m_ui->monthLabel}) {
        unit->setFont(pGothic(15, true));
        unit->adjustSize();
    }
    m_year = m_ui->yearField;
    m_year->setRange(kMinYear, kMaxYear);
    m_month = m_ui->monthField;

    m_calendar = m_ui->calendar;
    m_calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan)); // 日 月 火 … on any system
    m_calendar->setDateRange(QDate(kMinYear, 1, 1), QDate(kMaxYear, 12, 31));
    m_calendar->setFont(pGothic(11));
    // Two-digit days fill the narrow cells; never shorten them to "…".
    if (auto *view = m_calendar->findChild<QTableView *>())
        view->setTextElideMode(Qt::ElideNone);

    // Kept in day order: field d gives the count of day d in periodCounts and dateDay.
    m_periods = {m_ui->day1PeriodsField, m_ui->day2PeriodsField, m_ui->day3PeriodsField};
    for (QSpinBox *periods : m_periods) {
        periods->setRange(0, kMaxPeriodsPerDay);
        periods->setValue(kDefaultPeriodsPerDay);
        periods->setFont(pGothic(15));
    }
    for (QLabel *hours : {m_ui->day1PeriodsLabel, m_ui->day2PeriodsLabel, m_ui->day3PeriodsLabel})
        hours->adjustSize();
    // This order gives the group ids pressButton receives: day buttons from FirstDayButton, the
    // clear button last at ClearButton.
    m_buttons = {m_ui->day1Button, m_ui->day2Button, m_ui->day3Button, m_ui->clearButton};
    m_close = m_ui->closeButton;
}

ExamDaysDialog::ExamDaysDialog(const Page &page, QWidget *parent, const QDate &today)
    : QDialog(parent), m_ui(std::make_unique<Ui::ExamDaysDialog>())
{
    // Copies: the dialog edits these and passes them on only through examDaysChanged.
    m_edit.headerRow = page.cells[kPeriodRow];
    m_edit.captions = page.captions;

    m_ui->setupUi(this);
    useDialogButtons(this);
    setFont(pGothic(12));
    setUpFields();
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < int(m_buttons.size()); ++i)
        group->addButton(m_buttons[i], i);

    connect(group, &QButtonGroup::idClicked, this, &ExamDaysDialog::pressButton);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_year, &QSpinBox::valueChanged, this, &ExamDaysDialog::changeYear);
    connect(m_month, &QComboBox::currentIndexChanged, this, &ExamDaysDialog::changeMonth);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] { setDate(m_calendar->selectedDate()); });

    // Today's year is clamped into range; if the clamped year lacks that day, the 28th of the same
    // month is used.
    const int year = qBound(kMinYear, today.year(), kMaxYear);
    QDate start(year, today.month(), today.day());
    if (!start.isValid())
        start = QDate(year, today.month(), 28);
    setDate(start);
}

ExamDaysDialog::~ExamDaysDialog() = default;

QDate ExamDaysDialog::date() const
{
    return m_calendar->selectedDate();
}

void ExamDaysDialog::setDate(const QDate &date)
{
    // Blocked so this update calls neither changeYear, changeMonth nor the calendar's selection
    // handler back into setDate.
    const QSignalBlocker blockYear(m_year);
    const QSignalBlocker blockMonth(m_month);
    const QSignalBlocker blockCalendar(m_calendar);
    m_calendar->setSelectedDate(date);
    m_calendar->setCurrentPage(date.year(), date.month());
    m_year->setValue(date.year());
    // Index 0 is January: months 1..12 map to indexes 0..11, as changeMonth reads them back.
    m_month->setCurrentIndex(date.month() - 1);
}

void ExamDaysDialog::changeYear(int year)
{
    const QDate d = date();
    QDate next(year, d.month(), d.day());
    if (!next.isValid()) // 29 February into a common year
        next = QDate(year, d.month(), 28);
    setDate(next);
}

void ExamDaysDialog::changeMonth(int index)
{
    // A combo box reports -1 when it has no current item; the date is left as it is.
    if (index < 0)
        return;
    const int month = index + 1;
    const QDate d = date();
    // The day is clamped to the new month's length, so a 31st moved to a shorter month still makes
    // a valid date.
    setDate(QDate(d.year(), month, ClampDayForMonth(month, d.day())));
}

void ExamDaysDialog::pressButton(int id)
{
    checkRange(id, FirstDayButton, ClearButton);
    if (id == ClearButton)
        clearDays();
    else
        dateDay(id - FirstDayButton);
    // Emitted after every press, even one that changed nothing.
    Q_EMIT examDaysChanged(m_edit);
}

std::array<int, kDays> ExamDaysDialog::periodCounts() const
{
    std::array<int, kDays> periods{};
    for (int d = 0; d < kDays; ++d)
        periods[d] = m_periods[d]->value();
    return periods;
}

void ExamDaysDialog::dateDay(int day0)
{
    const QDate day = date();
    for (QSpinBox *field : m_periods) // a count still being typed counts as put right
        field->interpretText();
    // All counts are refreshed, not only this day's, so counts changed since the last press take
    // effect too.
    m_edit.periods = periodCounts();
    // A day without periods is no exam day and shows no date.
    m_edit.captions[day0] = m_edit.periods[day0] == 0 ? QString() : DateCaption(day);
    // Takes in days dated by earlier presses as well as this one.
    std::array<bool, kDays> dated{};
    for (int d = 0; d < kDays; ++d)
        dated[d] = !m_edit.captions[d].isEmpty();
    WritePeriodNumbers(m_edit.headerRow, m_edit.periods, dated);
    // Moves on to the date NextExamDay gives, ready for the next day button.
    setDate(NextExamDay(day));
}

void ExamDaysDialog::clearDays()
{
    // The counts stay as the fields show them; only the captions and row 0's cells from
    // kFirstPeriodCol onward are emptied.
    m_edit.periods = periodCounts();
    m_edit.captions = DayCaptions{};
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        m_edit.headerRow[c].clear();
}

} // namespace vigilo
