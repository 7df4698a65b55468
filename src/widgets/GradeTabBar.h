#pragma once

#include <QTabBar>

namespace vigilo {

// The tab strip of the master-data lists: one tab per grade, "第１学年" ..
// "第３学年"; tab index = grade - 1.
class GradeTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit GradeTabBar(QWidget *parent = nullptr);
    int grade() const { return currentIndex() + 1; }
};

} // namespace vigilo
