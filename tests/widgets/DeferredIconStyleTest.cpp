// The style's icons read later must be the icons the plain style gives at
// once, for either direction, also when the option they were asked with is
// gone by the time they are drawn.
#include "widgets/DeferredIconStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <memory>

using namespace vigilo;

class DeferredIconStyleTest : public QObject {
    Q_OBJECT
private slots:
    void drawsWhatTheStyleDraws_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("direction"); // -1: asked without an option
        // Four icons, each asked three ways: with no option at all (a null pointer, shown as -1)
        // and with an option set to each layout direction, giving twelve rows.
        for (const auto &[name, icon] : {std::pair{"tool bar overflow", QStyle::SP_ToolBarHorizontalExtensionButton},
                                         std::pair{"vertical overflow", QStyle::SP_ToolBarVerticalExtensionButton},
                                         std::pair{"clear button", QStyle::SP_LineEditClearButton},
                                         std::pair{"message box", QStyle::SP_MessageBoxWarning}}) {
            QTest::addRow("%s, no option", name) << int(icon) << -1;
            QTest::addRow("%s, left to right", name) << int(icon) << int(Qt::LeftToRight);
            QTest::addRow("%s, right to left", name) << int(icon) << int(Qt::RightToLeft);
        }
    }
    void drawsWhatTheStyleDraws()
    {
        QFETCH(int, icon);
        QFETCH(int, direction);
        // Both styles are built from the running application's style key, so the deferred one is
        // held against a plain style of the same key.
        const QString key = QApplication::style()->name();
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(key));
        DeferredIconStyle deferred(key);
        const auto sp = QStyle::StandardPixmap(icon);
        QIcon expected;
        QIcon later;
        {
            // The option lives only in this block, so it is destroyed before any pixmap is read
            // from the two icons below.
            std::unique_ptr<QStyleOption> option;
            if (direction >= 0) {
                option = std::make_unique<QStyleOption>();
                option->direction = Qt::LayoutDirection(direction);
            }
            expected = plain->standardIcon(sp, option.get());
            later = deferred.standardIcon(sp, option.get());
        }
        // Guards the comparison: a null expected icon would let a null later icon pass.
        QVERIFY(!expected.isNull());
        QCOMPARE(later.isNull(), false);
        // Pixmaps are compared at 16 and 32 pixels, and the sizes each icon offers must match too.
        for (int size : {16, 32})
            QCOMPARE(later.pixmap(size).toImage(), expected.pixmap(size).toImage());
        QCOMPARE(later.availableSizes(), expected.availableSizes());
    }
};

QTEST_MAIN(DeferredIconStyleTest)
#include "DeferredIconStyleTest.moc"
