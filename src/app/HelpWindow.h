#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace vigilo {

// The manual that comes with the program: its chapters as a contents list
// beside the text, and a search field that marks every hit and steps
// through them with Enter (Shift+Enter goes back).
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    static const QUrl &builtInManual();

    explicit HelpWindow(QWidget *parent = nullptr, const QUrl &manual = builtInManual());

    QTextBrowser &browser() const { return *m_browser; }
    QTreeWidget &contents() const { return *m_contents; }
    QLineEdit &searchField() const { return *m_search; }
    QLabel &searchStatus() const { return *m_status; }

    // Scrolls to the chapter whose heading reads title; false when there is none.
    bool showChapter(const QString &title);
    // The heading of the chapter shown at the top of the text.
    QString currentChapter() const;
    int hitCount() const { return m_hitCount; }

public Q_SLOTS:
    void findNext();
    void findPrevious();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildContents();
    void scrollToHeading(QTreeWidgetItem *item);
    void followScrolling();
    void markHits(const QString &text);
    void find(bool backward);

    QTextBrowser *m_browser;
    QTreeWidget *m_contents;
    QLineEdit *m_search;
    QLabel *m_status;
    int m_hitCount = 0;
    bool m_scrollingToHeading = false;
};

} // namespace vigilo
