#include "store/SharedTexts.h"

#include <QTest>

using namespace vigilo;

// The shared texts are views into one table kept for the program's life;
// what matters is that a cell always reads back what the file held, whatever
// happens to the other cells that share its text.
class SharedTextsTest : public QObject {
    Q_OBJECT

private slots:
    void givesBackTheField_data();
    void givesBackTheField();
    void changingOneCellLeavesTheOthers();
    void textsOutliveTheReaderAndTheTableGrowing();
};

void SharedTextsTest::givesBackTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("empty") << QString();
    QTest::newRow("class number") << QStringLiteral("12");
    QTest::newRow("class number with a zero") << QStringLiteral("07");
    QTest::newRow("one digit") << QStringLiteral("7");
    QTest::newRow("one ASCII mark") << QStringLiteral("*");
    QTest::newRow("last ASCII character") << QStringLiteral("\x7f");
    QTest::newRow("two ASCII, not digits") << QStringLiteral("1a");
    QTest::newRow("three digits") << QStringLiteral("120");
    QTest::newRow("mark") << QStringLiteral("☆");
    QTest::newRow("surrogate pair") << QStringLiteral("𠮷田");
    QTest::newRow("32 characters, shared") << QString(32, QChar(u'髙'));
    QTest::newRow("33 characters, copied") << QString(33, QChar(u'﨑'));
}

void SharedTextsTest::givesBackTheField()
{
    QFETCH(QString, field);
    SharedTexts texts;
    const QString first = texts.text(field);
    const QString again = texts.text(field);
    QCOMPARE(first, field);
    QCOMPARE(again, field);
    QCOMPARE(first.isNull(), field.isNull());
    // Read from a line that is then overwritten: the text must not follow.
    QString line = QStringLiteral(",") + field + QStringLiteral(",");
    const QString fromLine = texts.text(QStringView(line).mid(1, field.size()));
    line.fill(QLatin1Char('x'));
    QCOMPARE(fromLine, field);
}

void SharedTextsTest::changingOneCellLeavesTheOthers()
{
    SharedTexts texts;
    QString a = texts.text(u"補");
    const QString b = texts.text(u"補");
    a.append(QStringLiteral("欠"));
    a[0] = QChar(u'代');
    QCOMPARE(a, QStringLiteral("代欠"));
    QCOMPARE(b, QStringLiteral("補"));
    QCOMPARE(texts.text(u"補"), QStringLiteral("補"));

    // The same for the fixed texts of class numbers.
    QString c = texts.text(u"12");
    c[1] = QLatin1Char('3');
    QCOMPARE(c, QStringLiteral("13"));
    QCOMPARE(texts.text(u"12"), QStringLiteral("12"));
    QCOMPARE(texts.text(u"1"), QStringLiteral("1"));
}

void SharedTextsTest::textsOutliveTheReaderAndTheTableGrowing()
{
    QStringList kept;
    {
        SharedTexts texts;
        // Enough distinct texts to grow the table many times over and to
        // pass its size limit, after which texts are plain copies.
        for (int i = 0; i < 60000; ++i)
            kept << texts.text(QStringLiteral("教師%1-%2").arg(i).arg(QString(20, QChar(u'ー'))));
    }
    for (int i = 0; i < kept.size(); i += 997)
        QCOMPARE(kept[i], QStringLiteral("教師%1-%2").arg(i).arg(QString(20, QChar(u'ー'))));
    QCOMPARE(kept.last(), QStringLiteral("教師59999-%1").arg(QString(20, QChar(u'ー'))));
    SharedTexts later;
    QCOMPARE(later.text(QStringLiteral("教師0-") + QString(20, QChar(u'ー'))), kept.first());
}

QTEST_GUILESS_MAIN(SharedTextsTest)
#include "SharedTextsTest.moc"
