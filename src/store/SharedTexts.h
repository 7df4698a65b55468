#pragma once

#include <QString>
#include <QStringView>

namespace vigilo {

// Hands out one shared QString per distinct short text while a file is read.
// A grade file repeats the same few texts thousands of times (class numbers,
// marks, the teachers' names on every page). The texts live in one table for
// the program's life and the cells hold QString::fromRawData() views of
// them: reading a cell costs neither an allocation nor a reference count,
// and a cell changed later gets its own copy as any QString does. The table
// stops growing at a fixed size; texts beyond it are copied as they come.
// One reader at a time holds the table (a lock taken for the whole read).
class SharedTexts {
public:
    SharedTexts();
    ~SharedTexts();
    SharedTexts(const SharedTexts &) = delete;
    SharedTexts &operator=(const SharedTexts &) = delete;

    QString text(QStringView field);
};

} // namespace vigilo
