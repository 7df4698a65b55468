#pragma once

#include "store/rules/Coverage.h"

#include <QObject>
#include <QColor>
#include <QString>

#include <array>

namespace vigilo {

class PageEditor;

// Shows on the main grid which periods leave a class without a proctor or
// name a class the grade does not have: the header cells of such a column
// take a tint of their own (amber with bold text, apart from the fuchsia of a
// double and the blue of the selection, and told apart by more than the hue),
// with a tooltip naming the classes; a number above the class count takes the
// same tint in its own cell, since no sheet will print it. It also words the
// current column's state for the status bar. Reads only the grid's texts and
// the class count, like the duplicate check it runs beside.
//
// It also marks the classes given to a teacher who is wanted elsewhere at the
// time: one the same teacher (by name) also holds in another grade's test of
// the same date and period takes a teal tint of its own, with bold text and a
// dark frame that stays in sight under the selection; one given to a teacher
// whose subject is written then, who goes round the rooms instead, takes a
// red triangle in its corner (a warning only). Those are read from the whole
// document, so they follow edits of the other grades too, and the status
// text names them beside the column's coverage.
class CoverageMarker : public QObject {
    Q_OBJECT
public:
    explicit CoverageMarker(PageEditor &editor);

    static QColor gapColor();
    static QColor clashColor();      // background of a class held in another grade too
    static QColor clashFrameColor(); // its frame
    static QColor patrolColor();     // the corner of a class given to a patrolling teacher
    // What the marks show of a teacher cell of the page shown.
    bool clashAt(int col, int row) const;
    bool patrolAt(int col, int row) const;
    const ColumnCoverage &coverageOf(int col) const;
    // "2日目 3時限 英: 未配置 4組・7組"; empty where the column has no subject.
    QString currentColumnText() const { return m_statusText; }

public Q_SLOTS:
    // Recomputes every column from the grid, repaints the headers and
    // updates the status text.
    void refresh();

Q_SIGNALS:
    void statusTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateStatusText();
    void tintHeader(int col, bool on);
    void markCells(int col, const ColumnCheck &check);
    QString conflictText(int col) const;
    QString cellToolTip(int col, int row) const;
    QString toolTipAt(const QPoint &cell) const;

    // What the status text is worded from.
    struct StatusInputs {
        ColumnCoverage coverage;
        PeriodPlace place;
        QString subject;
        QString conflicts;
        bool operator==(const StatusInputs &) const = default;
    };

    PageEditor &m_editor;
    std::array<ColumnCoverage, kCols> m_columns;
    DutyFlags m_clashes{};
    DutyFlags m_patrols{};
    std::array<QString, kCols> m_conflicts; // the status text's part on them, per column
    StatusInputs m_statusInputs;
    QString m_statusText;
};

} // namespace vigilo
