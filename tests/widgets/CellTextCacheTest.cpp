// The cached text drawing must put every pixel where QPainter::drawText puts
// it, for the alignments, fonts and cell sizes the grids use, including texts
// that do not fit their cell and the cache's second and later uses.
#include "widgets/CellTextCache.h"
#include "widgets/Fonts.h"
#include "widgets/UiFont.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace vigilo;

namespace {

// Both renderers start from this same white 120 by 40 image, so comparing the two results with ==
// checks every pixel and nothing left over from another draw.
QImage blank()
{
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage byDrawText(const QFont &font, const QRect &rect, int flags, const QString &text)
{
    QImage image = blank();
    QPainter p(&image);
    p.setFont(font);
    p.drawText(rect, flags, text);
    return image;
}

// The font reaches the cache only through the painter, since draw takes no font, so it is set
// before the call just as byDrawText sets it.
QImage byCache(CellTextCache &cache, const QFont &font, const QRect &rect, int flags, const QString &text)
{
    QImage image = blank();
    QPainter p(&image);
    p.setFont(font);
    cache.draw(p, rect, flags, text);
    return image;
}

} // namespace

class CellTextCacheTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void drawsAsDrawText_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        const int single = Qt::TextSingleLine;
        const QRect cell(12, 8, 60, 20);
        QTest::newRow("centred number") << pGothic(12) << cell << (int(Qt::AlignCenter) | single) << QStringLiteral("1");
        QTest::newRow("centred name") << pGothic(12) << cell << (int(Qt::AlignCenter) | single) << QStringLiteral("佐藤");
        QTest::newRow("left, rare kanji") << pGothic(12) << cell << int(Qt::AlignLeft | Qt::AlignVCenter)
                                          << QStringLiteral("髙﨑");
        QTest::newRow("right bottom") << pGothic(12, true) << cell << int(Qt::AlignRight | Qt::AlignBottom)
                                      << QStringLiteral("教師＼校時");
        QTest::newRow("top, trailing space") << pGothic(12) << cell << int(Qt::AlignHCenter | Qt::AlignTop)
                                             << QStringLiteral("ab ");
        // The cell is 30 pixels wide for a ten-character text, so the result depends on how text
        // past the rectangle is drawn.
        QTest::newRow("wider than the cell") << pGothic(12) << QRect(12, 8, 30, 20) << (int(Qt::AlignCenter) | single)
                                             << QStringLiteral("とても長い名前の先生");
        // pGothic(20) in a cell only 12 pixels high, so the centred text reaches past the
        // rectangle's top and bottom.
        QTest::newRow("taller than the cell") << pGothic(20) << QRect(12, 8, 60, 12) << (int(Qt::AlignCenter) | single)
                                              << QStringLiteral("補");
        QTest::newRow("line break, handed on") << pGothic(12) << cell << (int(Qt::AlignCenter) | single)
                                               << QStringLiteral("上\n下");
        QTest::newRow("word wrap, handed on") << pGothic(12) << QRect(12, 8, 30, 30)
                                              << int(Qt::AlignCenter | Qt::TextWordWrap) << QStringLiteral("ab cd ef");
    }
    void drawsAsDrawText()
    {
        QFETCH(QFont, font);
        QFETCH(QRect, rect);
        QFETCH(int, flags);
        QFETCH(QString, text);
        // A fresh cache in every row, so the first byCache call meets no entries left by earlier
        // rows.
        CellTextCache cache;
        const QImage expected = byDrawText(font, rect, flags, text);
        // Without this guard a row whose text drew nothing would pass, since two blank images
        // compare equal.
        QVERIFY(expected != blank());
        QCOMPARE(byCache(cache, font, rect, flags, text), expected);
        // The second time comes from the cache.
        QCOMPARE(byCache(cache, font, rect, flags, text), expected);
    }

    // One text in two fonts is two layouts: a bold cell does not take the
    // plain one's glyphs, nor the other way round.
    void keepsFontsApart()
    {
        CellTextCache cache;
        const QRect cell(12, 8, 60, 20);
        const int flags = Qt::AlignCenter | Qt::TextSingleLine;
        const QString text = QStringLiteral("渡辺");
        // The list ends with the plain 12 again, so that text is drawn once more after the bold
        // and the larger font have put their own layouts of the same string in the cache.
        for (const QFont &font : {pGothic(12), pGothic(12, true), pGothic(16), pGothic(12)})
            QCOMPARE(byCache(cache, font, cell, flags, text), byDrawText(font, cell, flags, text));
    }

    // Past its bound the cache starts again and still draws right.
    void startsAgainWhenFull()
    {
        CellTextCache cache;
        QImage scratch = blank();
        {
            QPainter p(&scratch);
            p.setFont(pGothic(12));
            // Draws 5000 different texts, 0 to 4999, on a scratch image only to fill the cache
            // past its bound; the inner braces end the painter before the checks.
            for (int i = 0; i < 5000; ++i)
                cache.draw(p, QRect(0, 0, 60, 20), Qt::AlignCenter, QString::number(i));
        }
        const QRect cell(12, 8, 60, 20);
        // 4999 was the last text drawn, 7 one of the earliest, and the name was never drawn, so
        // the cache is checked on all three after starting again.
        for (const QString &text : {QStringLiteral("4999"), QStringLiteral("7"), QStringLiteral("中村")})
            QCOMPARE(byCache(cache, pGothic(12), cell, Qt::AlignCenter, text),
                     byDrawText(pGothic(12), cell, Qt::AlignCenter, text));
    }
};

QTEST_MAIN(CellTextCacheTest)
#include "CellTextCacheTest.moc"
