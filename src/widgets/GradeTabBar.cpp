/*
 * Adds one tab per grade from 1 to kGrades, labelled with full-width digits; tabs keep their
 * natural width and a base line is drawn.
 */
#include "widgets/GradeTabBar.h"

#include "store/model/Limits.h"
#include "store/model/TextFields.h"

namespace vigilo {

GradeTabBar::GradeTabBar(QWidget *parent) : QTabBar(parent)
{
    for (int grade = 1; grade <= kGrades; ++grade)
        addTab(QStringLiteral("第%1学年").arg(ToFullWidthDigits(grade)));
    setExpanding(false);
    setDrawBase(true);
}

} // namespace vigilo
