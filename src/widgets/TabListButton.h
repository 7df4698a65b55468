#pragma once

#include <QToolButton>

class QTabBar;

namespace vigilo {

// The button at the end of a tab strip that lists every tab in a menu, as
// browsers do: with many pages the strip shows only some tabs, cut at its
// edges. Choosing an entry selects that tab, so the strip's own change
// handling runs as for a click on the tab.
class TabListButton : public QToolButton {
    Q_OBJECT
public:
    TabListButton(QTabBar &tabs, QWidget *parent);

private:
    void fillMenu();

    QTabBar &m_tabs;
};

} // namespace vigilo
