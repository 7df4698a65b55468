#pragma once

#include "store/rules/DutyCounts.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vigilo {

class PageEditor;

// "監督回数": how often each teacher of the current grade proctors, per page,
// in the grade and in the school year (every page of every grade, by name),
// with the marks beside and the mean, smallest and largest count of every
// column below, and their difference: how far apart the teachers are.
// Sortable by any column; "コピー" puts the table on the clipboard as
// tab-separated text so that it pastes into a spreadsheet as cells. Follows
// the edits while it is open.
class DutyCountWindow : public QWidget {
    Q_OBJECT
public:
    enum SpreadRow { MeanRow, MinRow, MaxRow, DifferenceRow, SpreadRowCount };

    DutyCountWindow(PageEditor &editor, QWidget *parent);

    QTableWidget *table() const { return m_table; }
    QTableWidget *spreadTable() const { return m_spread; }
    QPushButton *copyButton() const { return m_copy; }
    QLabel *note() const { return m_note; }
    // The table as it is shown (sorted), then the spread rows; tab-separated,
    // one line per row.
    QString tableText() const;

public Q_SLOTS:
    void refresh();
    void copyTable();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showEveryTeacher();
    std::array<std::vector<TeacherDuties>, kGrades> countAllGrades(QStringList &unreadable) const;
    // Fills the count table; the values of each column, for the spread rows.
    std::vector<std::vector<int>> showCounts(const std::vector<TeacherDuties> &teachers, const QStringList &headers,
                                             const QStringList &marks);
    // The mean, minimum, maximum and difference rows, and the counts that stand out
    // (columns before dutyColumnsEnd are duties; the marks come after).
    void showSpread(const std::vector<std::vector<int>> &columns, int dutyColumnsEnd);

    PageEditor &m_editor;
    QLabel *m_note = nullptr;
    QTableWidget *m_table = nullptr;
    QTableWidget *m_spread = nullptr;
    QPushButton *m_copy = nullptr;
};

} // namespace vigilo
