#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;

namespace vigilo {

class PageEditor;

// "配置点検": every period of the current grade's pages that leaves a class
// without a proctor, gives one to two teachers or names a class above the
// grade's class count (which no sheet prints), one line each; and each
// class given to a teacher who proctors another grade's class at the same
// time or, as a warning, who patrols then (their own subject's test), in
// page and column order. Modeless, so the teacher can mend the grid with it
// open; it follows every edit, and activating a line (double click, Enter)
// asks for that page and column, a teacher's line putting the cursor on the
// teacher's cell.
class CoverageCheckWindow : public QWidget {
    Q_OBJECT
public:
    enum Field { PageField, DateField, PeriodField, SubjectField, ProblemField, FieldCount };

    CoverageCheckWindow(PageEditor &editor, QWidget *parent);

    QTreeWidget *list() const { return m_list; }
    QLabel *summary() const { return m_summary; }

public Q_SLOTS:
    void refresh();

Q_SIGNALS:
    void periodChosen(int page, int col);

protected:
    void showEvent(QShowEvent *event) override;

private:
    PageEditor &m_editor;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_list = nullptr;
};

} // namespace vigilo
