// Copy, cut and paste between the main grid and a spreadsheet.

#include "EditorFixture.h"
#include "editor/EditHistory.h"
#include "editor/GridClipboard.h"
#include "store/files/TabText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUndoStack>

using namespace vigilo;

// Each slot builds its own fixture with four classes in grade 1. The system clipboard outlives the
// fixtures, so each slot that reads it first sets it or copies into it.
class GridClipboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyAsTabSeparatedText();
    void cutIsOneStep();
    void pasteBlock_data();
    void pasteBlock();
    void pasteIsOneStep();
    void pasteIntoSubjectRowIsRefused();
    void oneValueFillsTheSelection();
    void nothingToPaste();
    void copyOffersAnHtmlTable();
    void wholePageGoesOutAndComesBack();
    void guardFromASpreadsheetIsUnwrapped();
    void pasteAfterAClickOnANameGoesIntoItsRow();
};

void GridClipboardTest::copyAsTabSeparatedText()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.editor->writeCell(2, 5, QStringLiteral("1"));
    f.editor->writeCell(4, 6, QStringLiteral("×"));
    // The rectangle spans columns 2..4 and rows 5..6, with the current cell at (2,5). That makes
    // two lines of three fields, so each line holds two tabs and ends with CRLF, and the empty
    // cells give empty fields.
    f.grid->setSelection(QRect(QPoint(2, 5), QPoint(4, 6)), 2, 5);
    GridClipboard::copySelection(*f.editor);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t\t\r\n\t\t×\r\n"));
    QCOMPARE(f.stored(2, 5), QStringLiteral("1")); // copying changes nothing
}

void GridClipboardTest::cutIsOneStep()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.editor->writeCell(2, 5, QStringLiteral("1"));
    f.editor->writeCell(3, 5, QStringLiteral("2"));
    f.grid->setSelection(QRect(QPoint(2, 5), QPoint(3, 5)), 2, 5);
    QUndoStack &stack = f.editor->history().stack();
    // Exactly one more step after the cut means both cleared cells form a single undo step, and
    // one undo brings both back.
    const int steps = stack.count();
    GridClipboard::cutSelection(*f.editor);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2\r\n"));
    QCOMPARE(f.stored(2, 5), QString());
    QCOMPARE(f.stored(3, 5), QString());
    QCOMPARE(stack.count(), steps + 1);
    // The top step carries the cut's own label.
    QCOMPARE(stack.undoText(), QStringLiteral("切り取り"));
    stack.undo();
    QCOMPARE(f.stored(2, 5), QStringLiteral("1"));
    QCOMPARE(f.stored(3, 5), QStringLiteral("2"));
}

// The fixture's page: subjects in columns 1..6, teachers in rows 2..31.
void GridClipboardTest::pasteBlock_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cells"); // "col,row=text" after the paste
    QTest::addColumn<QString>("said");      // a line of the message; empty: no message
    // Values go across from the current cell and down line by line; this row fills a 2×2 block
    // with no message.
    QTest::newRow("Excel block") << QPoint(2, 5) << "1\t2\r\n3\t×\r\n"
                                 << QStringList{"2,5=1", "3,5=2", "2,6=3", "3,6=×"} << QString();
    // pasteBlock writes ☆ at (2,4) first and the empty leading field clears it, so empty fields
    // overwrite as well as fill.
    QTest::newRow("empty cells empty open cells") << QPoint(2, 4) << "\t4\n" << QStringList{"2,4=", "3,4=4"}
                                                  << QString();
    // Columns 13 and 14 are the last two, so the third and fourth values fall past the edge and
    // are listed. Columns 13 and 14 themselves stay empty because they carry no subject.
    QTest::newRow("past the right edge") << QPoint(13, 5) << "1\t2\t3\t4"
                                         << QStringList{"13,5=", "14,5="}
                                         << QStringLiteral("・表の右端（14時限）を越えた分：「3」「4」");
    // Rows 30 and 31 are the last, so 1 and 2 land and 3 and 4 are listed as past the bottom.
    QTest::newRow("past the bottom") << QPoint(2, 30) << "1\n2\n3\n4" << QStringList{"2,30=1", "2,31=2"}
                                     << QStringLiteral("・表の下端（30人目）を越えた分：「3」「4」");
    // Column 6 holds the last subject: 1 lands there, while 2 and 3 fall into columns 7 and 8,
    // which have none.
    QTest::newRow("into periods without subject") << QPoint(6, 5) << "1\t2\t3" << QStringList{"6,5=1", "7,5="}
                                                  << QStringLiteral("・教科のない時間か、名前のない行の欄には入りません：「2」「3」");
    // Grade 1 has four classes: 4 lands, 5 is refused, and the full-width zero is refused and
    // listed in its plain form.
    QTest::newRow("classes the grade lacks") << QPoint(2, 5) << "5\t4\t０"
                                             << QStringList{"2,5=", "3,5=4", "4,5="}
                                             << QStringLiteral("・この学年にない組の番号です（この学年は 4 組まで）：「5」「0」");
}

void GridClipboardTest::pasteBlock()
{
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    QFETCH(QStringList, cells);
    QFETCH(QString, said);
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.editor->writeCell(2, 4, QStringLiteral("☆"));
    f.grid->setCurrentCell(at.x(), at.y());
    QGuiApplication::clipboard()->setText(text);
    GridClipboard::pasteFromClipboard(*f.editor);
    for (const QString &cell : cells) {
        const QStringList pieces = cell.split(QLatin1Char('='));
        const QStringList place = pieces[0].split(QLatin1Char(','));
        // Checks both the document and the grid's display for every listed cell.
        QVERIFY2(f.stored(place[0].toInt(), place[1].toInt()) == pieces[1], qPrintable(cell));
        QCOMPARE(f.cell(place[0].toInt(), place[1].toInt()), pieces[1]); // the grid shows it
    }
    if (said.isEmpty()) {
        QCOMPARE(f.messenger.infos, QStringList());
    } else {
        // Exactly one message gathers all the paste's refusals, and the expected text must be one
        // of its lines.
        QCOMPARE(f.messenger.infos.size(), 1);
        QVERIFY2(f.messenger.infos.front().split(QLatin1Char('\n')).contains(said), qPrintable(f.messenger.infos.front()));
    }
}

void GridClipboardTest::pasteIsOneStep()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    // (3,5) already holds a 1, and (2,9) holds a 1 in column 2, the column where the paste's first
    // 1 lands.
    f.editor->writeCell(3, 5, QStringLiteral("1"));
    f.editor->writeCell(2, 9, QStringLiteral("1"));
    QUndoStack &stack = f.editor->history().stack();
    const int steps = stack.count();
    f.grid->setCurrentCell(2, 5);
    GridClipboard::pasteText(*f.editor, QStringLiteral("1\t2\t3\n4\t1\t2\n"));
    // Six cells written by one paste still make one undo step, under the paste's label.
    QCOMPARE(stack.count(), steps + 1);
    QCOMPARE(stack.undoText(), QStringLiteral("貼り付け"));
    // The pasted 1 meets the 1 below it in the same period: flagged.
    QVERIFY(f.grid->highlight(2, 5));
    QVERIFY(f.grid->highlight(2, 9));
    stack.undo();
    // Undo removes the pasted 1, so (2,9) loses its partner and its flag, and (3,5) gets its old 1
    // back.
    QVERIFY(!f.grid->highlight(2, 9));
    QCOMPARE(f.stored(2, 5), QString());
    QCOMPARE(f.stored(3, 5), QStringLiteral("1"));
    QCOMPARE(f.stored(4, 6), QString());
    stack.redo();
    QCOMPARE(f.stored(4, 6), QStringLiteral("2"));
}

void GridClipboardTest::pasteIntoSubjectRowIsRefused()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.input->openSubjectPalette(); // row 1 can be chosen now
    f.grid->setCurrentCell(2, 1);
    // At (2,1) the first line meets the subject row and is refused as a whole, so the fixture's
    // subjects remain; the second line still lands in teacher row 2.
    GridClipboard::pasteText(*f.editor, QStringLiteral("理\t社\n3\t4"));
    QCOMPARE(f.stored(2, 1), QStringLiteral("数"));
    QCOMPARE(f.stored(3, 1), QStringLiteral("英"));
    QCOMPARE(f.stored(2, 2), QStringLiteral("3"));
    QCOMPARE(f.stored(3, 2), QStringLiteral("4"));
    QCOMPARE(f.messenger.infos.size(), 1);
    QVERIFY(f.messenger.infos.front().contains(QStringLiteral("時限・教科の行と名前の列には貼り付けません：「理」「社」")));
}

void GridClipboardTest::oneValueFillsTheSelection()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    // Columns 5..7 by rows 3..4, with the current cell at a corner. A single value is written into
    // each of the six cells that take it, not only into the current cell.
    f.grid->setSelection(QRect(QPoint(5, 3), QPoint(7, 4)), 7, 4); // column 7 has no subject
    GridClipboard::pasteText(*f.editor, QStringLiteral("×\r\n"));
    for (int c = 5; c <= 7; ++c)
        for (int r = 3; r <= 4; ++r)
            QCOMPARE(f.stored(c, r), c == 7 ? QString() : QStringLiteral("×"));
    QCOMPARE(f.messenger.infos.size(), 1); // the column without subject, said once
}

void GridClipboardTest::nothingToPaste()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    const int steps = f.editor->history().stack().count();
    // An empty text adds no undo step and reports once.
    GridClipboard::pasteText(*f.editor, QString());
    QCOMPARE(f.editor->history().stack().count(), steps);
    QCOMPARE(f.messenger.infos.size(), 1);
}

// Spreadsheets take the HTML table cell for cell and as text; the tab text
// stays for everything else.
void GridClipboardTest::copyOffersAnHtmlTable()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    // Values a spreadsheet would turn into a number or a formula, and characters that need
    // escaping in HTML.
    f.editor->writeCell(2, 5, QStringLiteral("0001"));
    f.editor->writeCell(3, 5, QStringLiteral("=1+1"));
    f.editor->writeCell(2, 6, QStringLiteral("a<b&c"));
    f.grid->setSelection(QRect(QPoint(2, 5), QPoint(4, 6)), 2, 5);
    GridClipboard::copySelection(*f.editor);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("0001\t=1+1\t\r\na<b&c\t\t\r\n"));
    QVERIFY(data->hasHtml());
    const QString html = data->html();
    // Every cell, empty ones too, is wrapped in the same cell tag with text attributes; the
    // selection's third column is empty in both rows.
    const QString td = QStringLiteral("<td x:str sdnum=\"1041;0;@\">");
    QVERIFY2(html.contains("<tr>" + td + "0001</td>" + td + "=1+1</td>" + td + "</td></tr>"), qPrintable(html));
    QVERIFY2(html.contains("<tr>" + td + "a&lt;b&amp;c</td>" + td + "</td>" + td + "</td></tr>"), qPrintable(html));
    // The HTML's style also carries a text number format for the cells.
    QVERIFY(html.contains(QStringLiteral("mso-number-format: \"\\@\"")));
}

// Ctrl+A, copy: the page with its names and header rows; pasted back from
// anywhere it lands in place, the names and headers passed over unchanged.
void GridClipboardTest::wholePageGoesOutAndComesBack()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.editor->writeCell(2, 5, QStringLiteral("0001"));
    f.editor->writeCell(3, 6, QStringLiteral("=1+1"));
    f.editor->writeCell(4, 7, QStringLiteral("2"));
    // The page's full grid before the copy, compared in full after the paste.
    const PageGrid before = f.editor->shownPage().cells;
    f.grid->setCurrentCell(5, 9);
    f.grid->setFocus();
    // Ctrl+A needs the grid to have focus; the current cell (5,9) does not limit the selection.
    QTest::keyClick(f.grid, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(f.grid->isAllSelected());
    GridClipboard::copySelection(*f.editor);
    const CellBlock copied = ParseTabText(QGuiApplication::clipboard()->text());
    // One line per grid row, with the header rows and the name column included.
    QCOMPARE(copied.size(), qsizetype(kRows));
    QCOMPARE(copied[kFirstTeacherRow][kNameCol], before[kFirstTeacherRow][kNameCol]);
    QCOMPARE(copied[kSubjectRow][2], before[kSubjectRow][2]);

    // Edits made after the copy, so the paste has something to put back.
    f.editor->writeCell(3, 6, QString());
    f.editor->writeCell(4, 7, QStringLiteral("3"));
    // Pasting from (6,20) still lands the whole page in its own place rather than at the current
    // cell. The header and name cells are passed over without a message.
    f.grid->setCurrentCell(6, 20);
    GridClipboard::pasteFromClipboard(*f.editor);
    QVERIFY2(f.messenger.infos.isEmpty(), qPrintable(f.messenger.infos.join('|')));
    QCOMPARE(f.editor->shownPage().cells, before);
}

void GridClipboardTest::guardFromASpreadsheetIsUnwrapped()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.grid->setCurrentCell(2, 5);
    // The first two fields come wrapped as ="...": the wrapper is taken off and the inner text
    // stored, even a formula-like one, while a plain field is stored as it is.
    GridClipboard::pasteText(*f.editor, QStringLiteral("=\"=1+1\"\t=\"1-2\"\t3\n"));
    QCOMPARE(f.stored(2, 5), QStringLiteral("=1+1"));
    QCOMPARE(f.stored(3, 5), QStringLiteral("1-2"));
    QCOMPARE(f.stored(4, 5), QStringLiteral("3"));
}

void GridClipboardTest::pasteAfterAClickOnANameGoesIntoItsRow()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.grid->setCurrentCell(3, 2);
    const int clicks = f.messenger.infos.size();
    // A click on the name of row 6 moves the cursor to row 6 but keeps column 3.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.grid->cellRect(kNameCol, 6).center());
    QCOMPARE(f.grid->row(), 6);
    QCOMPARE(f.grid->col(), 3);
    QCOMPARE(f.stored(3, 6), QString()); // the click itself enters nothing
    // The paste starts at (3,6), the cell the click chose; the old current cell (3,2) stays empty
    // and no message is added.
    GridClipboard::pasteText(*f.editor, QStringLiteral("1\t2\n"));
    QCOMPARE(f.stored(3, 6), QStringLiteral("1"));
    QCOMPARE(f.stored(4, 6), QStringLiteral("2"));
    QCOMPARE(f.stored(3, 2), QString());
    QCOMPARE(f.messenger.infos.size(), clicks);
}

QTEST_MAIN(GridClipboardTest)
#include "GridClipboardTest.moc"
