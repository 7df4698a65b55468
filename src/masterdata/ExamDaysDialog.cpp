#include "masterdata/ExamDaysDialog.h"

#include "widgets/UiFont.h"
#include "store/ExamDays.h"
#include "widgets/GridWidget.h"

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
} // namespace

ExamDaysDialog::ExamDaysDialog(Model &m, GridWidget &mainGrid, const std::array<QLabel *, 3> &dayLabels,
                       QWidget *mainWindow, QWidget *parent, const QDate &today)
    : QDialog(parent ? parent : mainWindow), m_model(m), m_grid(mainGrid), m_labels(dayLabels)
{
    setWindowTitle(QStringLiteral("月日入力"));
    setFont(pGothic(12));
    setFixedSize(299, 184);

    auto label = [](const QString &text, QWidget *parent, int x, int y, const QFont &font) {
        auto *l = new QLabel(text, parent);
        l->setFont(font);
        l->move(x, y);
        l->adjustSize();
        return l;
    };

    m_year = new QSpinBox(this);
    m_year->setRange(kMinYear, kMaxYear);
    m_year->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Wider than a Windows spin edit: the arrows here take more room, and all
    // four digits of the year must stay readable.
    m_year->setGeometry(8, 8, 58, 21);
    label(QStringLiteral("年"), this, 68, 10, pGothic(15, true));

    m_month = new QComboBox(this);
    for (int i = 1; i <= 12; ++i)
        m_month->addItem(QString::number(i));
    m_month->setGeometry(88, 8, 41, 20);
    label(QStringLiteral("月"), this, 132, 10, pGothic(15, true));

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

    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(152, 18, 142, 129);
    m_group = new QButtonGroup(this);
    const char16_t *days[] = {u"一日目", u"二日目", u"三日目"};
    const int tops[] = {8, 37, 67};
    for (int i = 0; i < kDays; ++i) {
        m_buttons[i] = new QPushButton(QString::fromUtf16(days[i]), panel);
        m_buttons[i]->setGeometry(7, tops[i], 50, 25);
        m_periods[i] = new QSpinBox(panel);
        m_periods[i]->setRange(0, 6);
        m_periods[i]->setValue(3);
        m_periods[i]->setFont(pGothic(15));
        m_periods[i]->setGeometry(64, tops[i], 41, 24);
        label(QStringLiteral("時間"), panel, 110, tops[i] + 8, pGothic(12));
    }
    m_buttons[3] = new QPushButton(QStringLiteral("削　除"), panel);
    m_buttons[3]->setGeometry(7, 96, 50, 25);
    for (int i = 0; i < 4; ++i) {
        m_buttons[i]->setAutoDefault(false);
        m_group->addButton(m_buttons[i], i);
    }

    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setGeometry(112, 154, 75, 25);
    m_close->setDefault(true);

    connect(m_group, &QButtonGroup::idClicked, this, &ExamDaysDialog::setPeriodCount);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_year, &QSpinBox::valueChanged, this, &ExamDaysDialog::changeYear);
    connect(m_month, &QComboBox::currentIndexChanged, this, &ExamDaysDialog::changeMonth);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] { setDate(m_calendar->selectedDate()); });

    // Over the main grid, from the main window's sizes.
    if (mainWindow) {
        const QRect frame = mainWindow->frameGeometry();
        const int gridTop = mainWindow->isAncestorOf(&mainGrid) ? mainGrid.mapTo(mainWindow, QPoint(0, 0)).y() : 0;
        move((frame.width() - width()) / 2, (frame.height() - mainWindow->height()) + gridTop);
    }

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

void ExamDaysDialog::setPeriodCount(int index)
{
    checkRange(index, 0, 3);
    if (index == 3) {
        for (int i = 0; i < kDays; ++i) {
            m_model.extra(m_model.CurrentPage, i).clear();
            m_labels[i]->clear();
        }
        for (int c = 1; c < kCols; ++c)
            m_grid.setText(c, 0, QString());
        return;
    }
    const QDate day = date();
    QString caption = DateCaption(day);
    if (m_periods[index]->value() == 0)
        caption.clear();
    m_labels[index]->setText(caption);
    m_labels[index]->adjustSize();
    placeInterim();
    WritePeriodNumbers();
    m_model.extra(m_model.CurrentPage, index) = caption;
    setDate(NextExamDay(day));
}

void ExamDaysDialog::WritePeriodNumbers()
{
    HeaderRow row0;
    for (int c = 0; c < kCols; ++c)
        row0[c] = m_grid.text(c, 0);
    std::array<int, kDays> periods{};
    std::array<bool, kDays> dated{};
    for (int i = 0; i < kDays; ++i) {
        periods[i] = m_periods[i]->value();
        dated[i] = !m_labels[i]->text().isEmpty();
    }
    vigilo::WritePeriodNumbers(row0, periods, dated);
    for (int c = 1; c < kCols; ++c)
        m_grid.setText(c, 0, row0[c]);
}

void ExamDaysDialog::placeInterim()
{
    const int line = m_grid.lineWidth();
    const int base = (m_grid.width() - m_grid.viewport()->width()) / 2 + m_grid.colWidth(0) + line + 10;
    const int pitch = m_grid.colWidth(1) + line;
    std::array<int, kDays> periods{};
    for (int i = 0; i < kDays; ++i)
        periods[i] = m_periods[i]->value();
    const auto lefts = InterimLabelLefts(base, pitch, periods);
    for (int i = 0; i < kDays; ++i)
        m_labels[i]->move(lefts[i], m_labels[i]->y());
}

} // namespace vigilo
