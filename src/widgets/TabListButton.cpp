#include "widgets/TabListButton.h"

#include <QActionGroup>
#include <QMenu>
#include <QTabBar>

namespace vigilo {

TabListButton::TabListButton(QTabBar &tabs, QWidget *parent) : QToolButton(parent), m_tabs(tabs)
{
    setObjectName(QStringLiteral("tabListButton"));
    setArrowType(Qt::DownArrow);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("ページ一覧"));
    setPopupMode(QToolButton::InstantPopup);
    auto *list = new QMenu(this);
    // Filled as it opens: pages come and go and are renamed.
    connect(list, &QMenu::aboutToShow, this, &TabListButton::fillMenu);
    setMenu(list);
}

void TabListButton::fillMenu()
{
    QMenu *list = menu();
    list->clear();
    qDeleteAll(list->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly));
    auto *group = new QActionGroup(list);
    for (int i = 0; i < m_tabs.count(); ++i) {
        // Shown as named: a "&" in a page name is no shortcut mark.
        QAction *page = list->addAction(m_tabs.tabText(i).replace(QLatin1Char('&'), QStringLiteral("&&")));
        page->setCheckable(true);
        page->setChecked(i == m_tabs.currentIndex());
        group->addAction(page);
        connect(page, &QAction::triggered, this, [this, i] {
            if (i < m_tabs.count())
                m_tabs.setCurrentIndex(i);
        });
    }
}

} // namespace vigilo
