/*
 * Shows the HTML manual in a QTextBrowser beside a contents tree built from its h2 and h3
 * headings. Each tree item stores the document position of its heading. scrollToHeading scrolls
 * the text to that position, and followScrolling moves the tree's current item as the text is
 * scrolled; m_scrollingToHeading keeps the two from working against each other. markHits
 * highlights every match of the search text and puts in bold the items that contain one. find
 * steps through the matches and wraps at either end. An event filter on the search field turns
 * Shift+Enter into a backward step.
 */
#include "app/HelpWindow.h"

#include "app/AppIcons.h"
#include "widgets/UiFont.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vigilo {

namespace {

// Holds a heading block's document position, which findBlock turns back into the block.
constexpr int kBlockRole = Qt::UserRole;
// Headings h2 and h3 make the contents; h1 is the manual's own title.
constexpr int kChapterLevel = 2;
constexpr int kSectionLevel = 3;
// Larger than the windows' 12 pixels: this is text to read.
constexpr int kTextPixels = 15;

// Its top is used directly as a vertical scroll-bar value, both in scrollToHeading and in
// currentChapter.
QRectF blockRect(const QTextDocument &doc, const QTextBlock &block)
{
    return doc.documentLayout()->blockBoundingRect(block);
}

} // namespace

const QUrl &HelpWindow::builtInManual()
{
    static const QUrl url(QStringLiteral("qrc:/manual/manual.html"));
    return url;
}

HelpWindow::HelpWindow(QWidget *parent, const QUrl &manual) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Vigilo ヘルプ"));
    setWindowIcon(AppIcons::program());
    setObjectName(QStringLiteral("helpWindow"));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_search->setPlaceholderText(QStringLiteral("検索する言葉（Enter で次へ、Shift+Enter で前へ）"));
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    m_status = new QLabel(this);
    m_status->setMinimumWidth(120);

    m_contents = new QTreeWidget(this);
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setHeaderLabel(QStringLiteral("目次"));
    m_contents->setRootIsDecorated(true);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpText"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setFont(pGothic(kTextPixels));
    m_browser->setSource(manual);

    auto *split = new QSplitter(this);
    split->addWidget(m_contents);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 770});

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("検索:"), this));
    top->addWidget(m_search, 1);
    top->addWidget(m_status);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    resize(1000, 720);

    // Esc closes the manual as it closes the program's dialogs.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    // Built after setSource, so the document already holds the manual.
    buildContents();
    connect(m_contents, &QTreeWidget::itemClicked, this, &HelpWindow::scrollToHeading);
    connect(m_contents, &QTreeWidget::itemActivated, this, &HelpWindow::scrollToHeading);
    connect(m_browser->verticalScrollBar(), &QScrollBar::valueChanged, this, &HelpWindow::followScrolling);
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::markHits);
    connect(m_search, &QLineEdit::returnPressed, this, &HelpWindow::findNext);
    // A link inside the manual reloads nothing but the position.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        // A new source is a new document: the stored heading positions and the search marks are
        // both recomputed.
        buildContents();
        markHits(m_search->text());
    });
}

void HelpWindow::buildContents()
{
    m_contents->clear();
    QTreeWidgetItem *chapter = nullptr;
    const QTextDocument &doc = *m_browser->document();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level != kChapterLevel && level != kSectionLevel)
            continue;
        const QString title = b.text().trimmed();
        if (title.isEmpty())
            continue;
        QTreeWidgetItem *item = nullptr;
        // An h3 that comes before any h2 has no chapter and becomes a top-level item. An h3 after
        // an h2 nests under the last h2.
        if (level == kSectionLevel && chapter)
            item = new QTreeWidgetItem(chapter, {title});
        else
            item = chapter = new QTreeWidgetItem(m_contents, {title});
        item->setData(0, kBlockRole, b.position());
    }
    m_contents->expandAll();
}

void HelpWindow::scrollToHeading(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QTextDocument &doc = *m_browser->document();
    const QTextBlock block = doc.findBlock(item->data(0, kBlockRole).toInt());
    if (!block.isValid())
        return;
    // setValue below emits valueChanged; the flag keeps followScrolling from picking a different
    // current item meanwhile.
    m_scrollingToHeading = true;
    QTextCursor cursor(block);
    // Moving the text cursor first lets the browser scroll to it; setValue then puts the heading's
    // top at the top of the view.
    m_browser->setTextCursor(cursor);
    m_browser->verticalScrollBar()->setValue(int(blockRect(doc, block).top()));
    m_scrollingToHeading = false;
    m_contents->setCurrentItem(item);
}

bool HelpWindow::showChapter(const QString &title)
{
    // Recursive, so a section's title matches too; the first match in tree order wins.
    const QList<QTreeWidgetItem *> found =
        m_contents->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    scrollToHeading(found.first());
    return true;
}

QString HelpWindow::currentChapter() const
{
    // The last heading whose top is at or above the top of the view.
    const QTextDocument &doc = *m_browser->document();
    const int top = m_browser->verticalScrollBar()->value();
    QString current;
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        const QTextBlock block = doc.findBlock((*it)->data(0, kBlockRole).toInt());
        // Items come in document order, so the first heading below the top ends the walk. One
        // pixel of slack counts a heading scrolled exactly to the top as current. The result is
        // empty while the view is above the first heading.
        if (blockRect(doc, block).top() > top + 1)
            break;
        current = (*it)->text(0);
    }
    return current;
}

void HelpWindow::followScrolling()
{
    if (m_scrollingToHeading)
        return;
    const QString title = currentChapter();
    const QList<QTreeWidgetItem *> found =
        m_contents->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    // The tree's signals stay quiet while its current item follows the text.
    const QSignalBlocker block(m_contents);
    m_contents->setCurrentItem(found.isEmpty() ? nullptr : found.first());
}

void HelpWindow::markHits(const QString &text)
{
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument &doc = *m_browser->document();
    QTextCharFormat hit;
    hit.setBackground(QColor(0xff, 0xe0, 0x40));
    // Chapters with a hit are shown in bold in the contents.
    QList<int> hitPositions;
    // A search of blanks alone marks nothing and clears the count.
    if (!text.trimmed().isEmpty()) {
        // Each search starts from the previous match's cursor, so every hit is listed once and in
        // document order.
        for (QTextCursor c = doc.find(text); !c.isNull(); c = doc.find(text, c)) {
            marks.append({c, hit});
            hitPositions.append(c.selectionStart());
        }
    }
    m_hitCount = int(marks.size());
    m_browser->setExtraSelections(marks);

    QList<QTreeWidgetItem *> items;
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it)
        items.append(*it);
    // Each item covers the text from its heading up to the next item's heading in tree order, and
    // the last item runs to the end. A chapter with sections therefore covers only the text before
    // its first section.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const int from = items[i]->data(0, kBlockRole).toInt();
        const int to = i + 1 < items.size() ? items[i + 1]->data(0, kBlockRole).toInt() : INT_MAX;
        const bool has = std::any_of(hitPositions.cbegin(), hitPositions.cend(),
                                     [&](int p) { return p >= from && p < to; });
        QFont f = m_contents->font();
        f.setBold(has);
        items[i]->setFont(0, f);
    }

    if (text.trimmed().isEmpty())
        m_status->clear();
    else if (m_hitCount == 0)
        m_status->setText(QStringLiteral("見つかりません"));
    else
        m_status->setText(QStringLiteral("%1 か所").arg(m_hitCount));
}

void HelpWindow::find(bool backward)
{
    const QString text = m_search->text();
    // Without hits there is nothing to step to, so the cursor stays.
    if (text.trimmed().isEmpty() || m_hitCount == 0)
        return;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // QTextBrowser::find searches from the current cursor and selects the match, so repeated calls
    // step from hit to hit.
    if (!m_browser->find(text, flags)) {
        // Round the end of the manual and on from the other side.
        QTextCursor c(m_browser->document());
        c.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        m_browser->setTextCursor(c);
        m_browser->find(text, flags);
    }
    // The hit in the middle of the view, with its sentence around it.
    QScrollBar *bar = m_browser->verticalScrollBar();
    // cursorRect is in viewport coordinates. Adding its centre's offset from the viewport's middle
    // centres the hit. Example: a hit centred at y 600 in a 500-high viewport moves the bar down
    // by 350.
    bar->setValue(bar->value() + m_browser->cursorRect().center().y() - m_browser->viewport()->height() / 2);
}

void HelpWindow::findNext() { find(false); }
void HelpWindow::findPrevious() { find(true); }

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Plain Enter is left to returnPressed and findNext. Shift+Enter is consumed here, so it
        // does not also step forward.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers().testFlag(Qt::ShiftModifier)) {
            findPrevious();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vigilo
