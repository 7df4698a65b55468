#pragma once

#include "store/AutoFill.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace vigilo {

// Shows what the automatic fill will place, the duties of each teacher in
// the grade after it, and the classes it cannot cover, and asks before
// anything changes.
class AutoFillDialog : public QDialog {
    Q_OBJECT
public:
    AutoFillDialog(const PageGrid &page, const FillPlan &plan, QWidget *parent = nullptr);

    QTreeWidget *placementList() const { return m_placements; }
    QTreeWidget *countList() const { return m_counts; }
    QLabel *gapLabel() const { return m_gaps; }

    // One line per column: "2日目 1時限 数: 4組・5組".
    static QString gapsText(const PageGrid &page, const std::vector<FillGap> &gaps);

private:
    QTreeWidget *m_placements = nullptr;
    QTreeWidget *m_counts = nullptr;
    QLabel *m_gaps = nullptr;
};

} // namespace vigilo
