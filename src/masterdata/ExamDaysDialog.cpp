#include "masterdata/ExamDaysDialog.h"

#include "widgets/UiFont.h"
#include "store/ExamDays.h"
#include "widgets/BoundedSpinBox.h"
#include "widgets/WindowFrame.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>

namespace vigilo {

namespace {

constexpr int kMinYear = 2000;
constexpr int kMaxYear = 9999;

QLabel *addLabel(const QString &text, QWidget *parent, int x, int y, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

void ExamDaysDialog::createDateFields()
{
    m_year = new BoundedSpinBox(this);
    m_year->setRange(kMinYear, kMaxYear);
    // Wider than a Windows spin edit: the arrows here take more room, and all
    // four digits of the year must stay readable.
    m_year->setGeometry(8, 8, 58, 21);
    addLabel(QStringLiteral("年"), this, 68, 10, pGothic(15, true));

    m_month = new QComboBox(this);
    for (int i = 1; i <= 12; ++i)
        m_month->addItem(QString::number(i));
    m_month->setGeometry(88, 8, 41, 20);
    addLabel(QStringLiteral("月"), this, 132, 10, pGothic(15, true));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setGeometry(8, 32, 136, 115);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan)); // 日 月 火 … on any system
    m_calendar->setDateRange(QDate(kMinYear, 1, 1), QDate(kMaxYear, 12, 31));
    m_calendar->setFont(pGothic(11));
    // Two-digit days fill the narrow cells; never shorten them to "…".
    if (auto *view = m_calendar->findChild<QTableView *>())
        view->setTextElideMode(Qt::ElideNone);
}

QButtonGroup *ExamDaysDialog::createDayPanel()
{
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(152, 18, 142, 129);
    auto *group = new QButtonGroup(this);
    const char16_t *days[] = {u"一日目", u"二日目", u"三日目"};
    const int tops[] = {8, 37, 67};
    for (int i = 0; i < kDays; ++i) {
        m_buttons[i] = new QPushButton(QString::fromUtf16(days[i]), panel);
        m_buttons[i]->setGeometry(7, tops[i], 50, 25);
        m_periods[i] = new BoundedSpinBox(panel);
        m_periods[i]->setRange(0, kMaxPeriodsPerDay);
        m_periods[i]->setValue(kDefaultPeriodsPerDay);
        m_periods[i]->setFont(pGothic(15));
        m_periods[i]->setGeometry(64, tops[i], 41, 24);
        addLabel(QStringLiteral("時間"), panel, 110, tops[i] + 8, pGothic(12));
    }
    m_buttons[ClearButton] = new QPushButton(QStringLiteral("削　除"), panel);
    m_buttons[ClearButton]->setGeometry(7, 96, 50, 25);
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        m_buttons[i]->setAutoDefault(false);
        group->addButton(m_buttons[i], i);
    }
    return group;
}

ExamDaysDialog::ExamDaysDialog(const Model &m, QWidget *parent, const QDate &today)
    : QDialog(parent)
{
    for (int c = 0; c < kCols; ++c)
        m_edit.headerRow[c] = m.cell(m.CurrentPage, kPeriodRow, c);
    for (int d = 0; d < kDays; ++d)
        m_edit.captions[d] = m.extra(m.CurrentPage, d);

    setWindowTitle(QStringLiteral("月日入力"));
    useDialogButtons(this);
    setFont(pGothic(12));
    setFixedSize(299, 184);

    createDateFields();
    QButtonGroup *group = createDayPanel();

    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setGeometry(112, 154, 75, 25);
    m_close->setDefault(true);

    connect(group, &QButtonGroup::idClicked, this, &ExamDaysDialog::pressButton);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_year, &QSpinBox::valueChanged, this, &ExamDaysDialog::changeYear);
    connect(m_month, &QComboBox::currentIndexChanged, this, &ExamDaysDialog::changeMonth);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] { setDate(m_calendar->selectedDate()); });

    const int year = qBound(kMinYear, today.year(), kMaxYear);
    QDate start(year, today.month(), today.day());
    if (!start.isValid())
        start = QDate(year, today.month(), 28);
    setDate(start);
}

QDate ExamDaysDialog::date() const
{
    return m_calendar->selectedDate();
}

void ExamDaysDialog::setDate(const QDate &date)
{
    const QSignalBlocker blockYear(m_year);
    const QSignalBlocker blockMonth(m_month);
    const QSignalBlocker blockCalendar(m_calendar);
    m_calendar->setSelectedDate(date);
    m_calendar->setCurrentPage(date.year(), date.month());
    m_year->setValue(date.year());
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
    if (index < 0)
        return;
    const int month = index + 1;
    const QDate d = date();
    setDate(QDate(d.year(), month, ClampDayForMonth(month, d.day())));
}

void ExamDaysDialog::pressButton(int id)
{
    checkRange(id, FirstDayButton, ClearButton);
    if (id == ClearButton)
        clearDays();
    else
        dateDay(id - FirstDayButton);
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
    m_edit.periods = periodCounts();
    // A day without periods is no exam day and shows no date.
    m_edit.captions[day0] = m_edit.periods[day0] == 0 ? QString() : DateCaption(day);
    std::array<bool, kDays> dated{};
    for (int d = 0; d < kDays; ++d)
        dated[d] = !m_edit.captions[d].isEmpty();
    WritePeriodNumbers(m_edit.headerRow, m_edit.periods, dated);
    setDate(NextExamDay(day));
}

void ExamDaysDialog::clearDays()
{
    m_edit.periods = periodCounts();
    m_edit.captions = DayCaptions{};
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        m_edit.headerRow[c].clear();
}

} // namespace vigilo
