/*
 * A Qt Test suite that drives a HelpWindow through its accessors (contents tree, text browser,
 * search field, status label) and through simulated keys and clicks. init builds a fresh 900x600
 * window and waits until it is exposed, and cleanup destroys it, so no test sees scroll, cursor or
 * search state left by another. The helpers in the anonymous namespace read the tree and the
 * browser viewport, and the tests use them to check chapter navigation, picture and link
 * resolution, and search highlighting and stepping.
 */
#include "app/HelpWindow.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

using namespace vigilo;

namespace {

// Whether the block's first line is inside the visible part of the text.
bool isShown(const QTextBrowser &b, const QTextCursor &at)
{
    // cursorRect is in viewport coordinates, so the line counts as shown only if its whole rect
    // lies between 0 and the viewport height. A line partly scrolled off fails.
    const QRect r = b.cursorRect(at);
    return r.top() >= 0 && r.bottom() <= b.viewport()->height();
}

// Collects the column-0 titles of top-level items in tree order, so nested sections are left out.
QStringList topLevelChapters(const QTreeWidget &t)
{
    QStringList titles;
    for (int i = 0; i < t.topLevelItemCount(); ++i)
        titles << t.topLevelItem(i)->text(0);
    return titles;
}

bool isBold(const QTreeWidget &t, const QString &title)
{
    // A recursive exact match reaches sections at any depth. Only the first match's font is
    // checked, and a title with no item counts as not bold.
    const auto found = t.findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return !found.isEmpty() && found.first()->font(0).bold();
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_help = std::make_unique<HelpWindow>();
        m_help->resize(900, 600);
        m_help->show();
        // cursorRect and the viewport height used by isShown are only meaningful once the window
        // is laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_help.get()));
    }
    void cleanup() { m_help.reset(); }

    void escapeCloses_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("reading") << QStringLiteral("helpText");
        QTest::newRow("searching") << QStringLiteral("helpSearch");
    }
    void escapeCloses()
    {
        QFETCH(QString, focus);
        // Focus only takes effect in an active window, so the test waits for activation before
        // setting it.
        m_help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_help.get()));
        auto *target = m_help->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // QTRY_VERIFY polls, which lets the hide happen later in the event loop rather than inside
        // the key handler.
        QTRY_VERIFY(!m_help->isVisible());
    }

    void contentsHoldTheChapters()
    {
        QCOMPARE(topLevelChapters(m_help->contents()),
                 (QStringList{QStringLiteral("はじめての使い方"),
                              QStringLiteral("先生に配る・共有する（個人別監督表・PDF・CSV）"),
                              QStringLiteral("出張や休みが前からわかっているとき（不在・出張）"),
                              QStringLiteral("考査の日に先生が休んだとき（当日欠勤）"), QStringLiteral("画面の説明"),
                              QStringLiteral("印と色の意味"), QStringLiteral("ファイルの場所と、別のパソコンへの移し方"),
                              QStringLiteral("メッセージが出たとき")}));
        // Sections hang under their chapter.
        const auto found = m_help->contents().findItems(QStringLiteral("番号パレット"),
                                                         Qt::MatchExactly | Qt::MatchRecursive);
        // Exactly one match shows the section title is unique, so the parent check below cannot be
        // ambiguous.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->parent()->text(0), QStringLiteral("画面の説明"));
    }

    void chapterIsShown_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("walk-through") << QStringLiteral("はじめての使い方");
        QTest::newRow("a section") << QStringLiteral("7. 監督を入れる");
        QTest::newRow("marks") << QStringLiteral("印と色の意味");
        QTest::newRow("the last chapter") << QStringLiteral("メッセージが出たとき");
    }

    void chapterIsShown()
    {
        QFETCH(QString, title);
        QTextBrowser &b = m_help->browser();
        // A true return means the title was known. The browser cursor must then sit on that
        // heading's block, be scrolled into view, and the matching tree item must be current.
        QVERIFY(m_help->showChapter(title));
        QCOMPARE(b.textCursor().block().text().trimmed(), title);
        QVERIFY(isShown(b, b.textCursor()));
        QCOMPARE(m_help->contents().currentItem()->text(0), title);
    }

    void clickInContentsScrolls()
    {
        QTreeWidget &t = m_help->contents();
        const auto found = t.findItems(QStringLiteral("教師名簿"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        // The scroll value is read before the click, and the test relies on this section lying
        // below the browser's starting position.
        const int before = m_help->browser().verticalScrollBar()->value();
        // Scrolling the tree first puts the item on screen, so the centre of its visualItemRect is
        // a valid click point.
        t.scrollToItem(found.first());
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualItemRect(found.first()).center());
        QVERIFY(m_help->browser().verticalScrollBar()->value() > before);
        QCOMPARE(m_help->currentChapter(), QStringLiteral("教師名簿"));
    }

    void unknownChapterChangesNothing()
    {
        const int before = m_help->browser().verticalScrollBar()->value();
        // A false return must leave the scroll position untouched.
        QVERIFY(!m_help->showChapter(QStringLiteral("ない章")));
        QCOMPARE(m_help->browser().verticalScrollBar()->value(), before);
    }

    // Every picture and every link inside the manual leads somewhere.
    void picturesAndLinksResolve()
    {
        QTextBrowser &b = m_help->browser();
        QStringList anchors;
        QStringList links;
        QStringList images;
        // Walks every fragment of every block and gathers three lists: anchor names as targets,
        // hrefs starting with '#' (with the '#' stripped) as internal links, and image names.
        for (QTextBlock block = b.document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                anchors << f.anchorNames();
                if (f.isAnchor() && f.anchorHref().startsWith(QLatin1Char('#')))
                    links << f.anchorHref().mid(1);
                if (f.isImageFormat())
                    images << f.toImageFormat().name();
            }
        }
        // A floor of 15 makes sure the walk did not quietly find no images.
        QVERIFY(images.size() >= 15);
        for (const QString &name : images) {
            // Each name is loaded through the browser's own resource lookup. Missing data or
            // undecodable bytes leave the QImage null, and the failure message is the name.
            const QVariant data = b.loadResource(QTextDocument::ImageResource, QUrl(name));
            QImage image;
            if (data.canConvert<QByteArray>())
                image.loadFromData(data.toByteArray());
            QVERIFY2(!image.isNull(), qPrintable(name));
        }
        QVERIFY(!links.isEmpty());
        // Only in-document links are checked, and each one must name an anchor collected in the
        // walk.
        for (const QString &link : links)
            QVERIFY2(anchors.contains(link), qPrintable(link));
    }

    void searchMarksAndSteps()
    {
        QTextBrowser &b = m_help->browser();
        QLineEdit &field = m_help->searchField();
        const QString word = QStringLiteral("赤紫");
        QTest::keyClick(&field, Qt::Key_A); // a stray letter first, then the word
        // setText replaces the stray 'a', so the hits must reflect the word alone.
        field.setText(word);
        QVERIFY(m_help->hitCount() >= 3);
        // Each hit is one extra selection, and the status label shows the count followed by か所.
        QCOMPARE(b.extraSelections().size(), m_help->hitCount());
        QCOMPARE(m_help->searchStatus().text(), QStringLiteral("%1 か所").arg(m_help->hitCount()));
        // Chapters with a hit stand out in the contents; others do not.
        QVERIFY(isBold(m_help->contents(), QStringLiteral("印と色の意味")));
        QVERIFY(!isBold(m_help->contents(), QStringLiteral("教師名簿")));

        // Enter walks through every hit in order and comes round to the first.
        QList<int> visited;
        // The loop runs hitCount + 1 times. With 3 hits, Enter is pressed 4 times, and the fourth
        // press should land back on the first hit.
        for (int i = 0; i <= m_help->hitCount(); ++i) {
            QTest::keyClick(&field, Qt::Key_Return);
            QCOMPARE(b.textCursor().selectedText(), word);
            QVERIFY(isShown(b, b.textCursor()));
            visited << b.textCursor().selectionStart();
        }
        // Strictly rising starts over the first hitCount presses show the hits are visited in
        // document order without repeats.
        for (int i = 1; i < m_help->hitCount(); ++i)
            QVERIFY(visited[i] > visited[i - 1]);
        QCOMPARE(visited.last(), visited.first());
        // Shift+Enter goes back round to the last.
        QTest::keyClick(&field, Qt::Key_Return, Qt::ShiftModifier);
        // From the first hit, Shift+Enter must wrap backwards to the last hit, which is
        // visited[hitCount - 1].
        QCOMPARE(b.textCursor().selectionStart(), visited[m_help->hitCount() - 1]);
    }

    void searchWithoutHits()
    {
        QLineEdit &field = m_help->searchField();
        // A search with hits comes first, so the test checks that the search without hits clears
        // the highlights, bold chapters and status left by it.
        field.setText(QStringLiteral("赤紫"));
        field.setText(QStringLiteral("存在しない言葉"));
        QCOMPARE(m_help->hitCount(), 0);
        QVERIFY(m_help->browser().extraSelections().isEmpty());
        QCOMPARE(m_help->searchStatus().text(), QStringLiteral("見つかりません"));
        QVERIFY(!isBold(m_help->contents(), QStringLiteral("印と色の意味")));
        const int before = m_help->browser().textCursor().position();
        // With no hits, Enter must not move the cursor.
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(m_help->browser().textCursor().position(), before);
        field.clear();
        // Clearing the field empties the status label, rather than showing 見つかりません.
        QVERIFY(m_help->searchStatus().text().isEmpty());
    }

private:
    std::unique_ptr<HelpWindow> m_help;
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
