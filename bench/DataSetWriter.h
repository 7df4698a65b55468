#pragma once

#include <QDate>
#include <QString>

namespace vigilo::bench {

// The day the benchmarks pretend it is: school year 2025, so the files are
// named 監督2025.*.
inline const QDate kBenchToday(2025, 6, 1);

// Writes a full school year into dir (which must exist): 30 teachers per
// grade, 20 classes per grade, 12 full pages per grade with every period
// given a subject and every class a proctor. The bytes depend on nothing but
// this code. Returns the path of the grade 1 page file.
QString writeFullDataSet(const QString &dir);

} // namespace vigilo::bench
