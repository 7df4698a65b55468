#pragma once

#include "store/model/SchoolYearDocument.h"

#include <QString>
#include <QStringList>

namespace vigilo::test {

inline QString drawnCell(QChar ch)
{
    return ch == QLatin1Char('.') ? QString() : QString(ch);
}

// A page drawn one character per period column: `periods` for row 0
// ("１２１２": two days of two periods), `subjects` for row 1, and one
// "name|cells" line per teacher row, '.' standing for an empty cell.
// `dates` are the day captions, space-separated ("" for a page without).
inline Page drawnPage(const QString &dates, const QString &periods, const QString &subjects, const QStringList &lines)
{
    Page page;
    const QStringList captions = dates.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int d = 0; d < captions.size() && d < kDays; ++d)
        page.captions[d] = captions[d];
    for (int i = 0; i < periods.size(); ++i)
        page.cells[kPeriodRow][kFirstPeriodCol + i] = drawnCell(periods[i]);
    for (int i = 0; i < subjects.size(); ++i)
        page.cells[kSubjectRow][kFirstPeriodCol + i] = drawnCell(subjects[i]);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(QLatin1Char('|'));
        page.cells[kFirstTeacherRow + i][kNameCol] = parts[0];
        for (int c = 0; c < parts.value(1).size(); ++c)
            page.cells[kFirstTeacherRow + i][kFirstPeriodCol + c] = drawnCell(parts[1][c]);
    }
    return page;
}

// The teacher rows of a page as the lines they were drawn with.
inline QStringList drawnLines(const Page &page, int teachers, int periods)
{
    QStringList out;
    for (int i = 0; i < teachers; ++i) {
        QString cells;
        for (int c = 0; c < periods; ++c) {
            const QString &text = page.cells[kFirstTeacherRow + i][kFirstPeriodCol + c];
            cells += text.isEmpty() ? QStringLiteral(".") : text;
        }
        out << page.cells[kFirstTeacherRow + i][kNameCol] + QLatin1Char('|') + cells;
    }
    return out;
}

} // namespace vigilo::test
