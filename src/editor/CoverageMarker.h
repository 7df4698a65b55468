#pragma once

#include "store/Coverage.h"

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
class CoverageMarker : public QObject {
    Q_OBJECT
public:
    explicit CoverageMarker(PageEditor &editor);

    static QColor gapColor();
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
    void tintBeyondCells(int col, const ColumnCheck &check);
    QString toolTipAt(const QPoint &cell) const;

    // What the status text is worded from.
    struct StatusInputs {
        ColumnCoverage coverage;
        PeriodPlace place;
        QString subject;
        bool operator==(const StatusInputs &) const = default;
    };

    PageEditor &m_editor;
    std::array<ColumnCoverage, kCols> m_columns;
    StatusInputs m_statusInputs;
    QString m_statusText;
};

} // namespace vigilo
