/*
 * Tests BoundedSpinBox inside a real window that is shown and active, with keys sent as a user
 * would. A number typed after the field gains focus replaces the old one for each focus reason
 * tried. Out-of-range or malformed text stays as typed until the field is left by Tab or Return.
 * At that point the value is clamped into the range and the text is rewritten from it.
 */
#include "widgets/BoundedSpinBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace vigilo;

// The field as the dialogs use it: typed into, then left for the next field.
class BoundedSpinBoxTest : public QObject {
    Q_OBJECT
private slots:
    // A window opening on the field, or Tab into it: what is typed replaces
    // the number there.
    void typedNumberReplacesTheOld_data()
    {
        // The reason is stored as an int and cast back to Qt::FocusReason where focus is given.
        QTest::addColumn<int>("reason");
        QTest::newRow("window opens on it") << int(Qt::ActiveWindowFocusReason);
        QTest::newRow("tab") << int(Qt::TabFocusReason);
        QTest::newRow("given by the program") << int(Qt::OtherFocusReason);
    }
    void typedNumberReplacesTheOld()
    {
        QFETCH(int, reason);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(&window);
        auto *field = new BoundedSpinBox(&window);
        layout->addWidget(other);
        layout->addWidget(field);
        field->setRange(0, 20);
        field->setValue(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus goes elsewhere first so that the next setFocus is a real change carrying the given
        // reason; a widget that already has focus gets no new focus-in.
        other->setFocus();
        field->setFocus(static_cast<Qt::FocusReason>(reason));
        QTest::keyClicks(field, QStringLiteral("4"));
        // Return commits the typed text before the value is read.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->value(), 4);
    }

    void correctedOnLeaving_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownWhileTyping");
        QTest::addColumn<int>("value");
        // Class counts 0..20.
        QTest::newRow("count above the range") << 0 << 20 << 2 << "25" << "25" << 20;
        QTest::newRow("count negative") << 0 << 20 << 2 << "-3" << "-3" << 0;
        // Text that is no whole number, like this, "-" or an emptied field, ends at the minimum 0,
        // not at the start value 2.
        QTest::newRow("count with a decimal point") << 0 << 20 << 2 << "1.5" << "1.5" << 0;
        QTest::newRow("count within the range") << 0 << 20 << 2 << "17" << "17" << 17;
        QTest::newRow("count with a plus sign") << 0 << 20 << 2 << "+5" << "+5" << 5;
        // Letters never reach the text: only the 7 is shown and kept.
        QTest::newRow("letters are refused") << 0 << 20 << 2 << "x7y" << "7" << 7;
        QTest::newRow("only a sign") << 0 << 20 << 2 << "-" << "-" << 0;
        QTest::newRow("emptied") << 0 << 20 << 2 << "" << "" << 0;
        // Periods of a day 0..6.
        QTest::newRow("periods above the range") << 0 << 6 << 3 << "9" << "9" << 6;
        QTest::newRow("periods negative") << 0 << 6 << 3 << "-1" << "-1" << 0;
        // The year 2000..9999.
        QTest::newRow("year of five digits") << 2000 << 9999 << 2024 << "12345" << "12345" << 9999;
        QTest::newRow("year too early") << 2000 << 9999 << 2024 << "1999" << "1999" << 2000;
        // Eleven digits overflow int, yet the result is still the maximum and not a wrapped
        // number.
        QTest::newRow("year beyond any int") << 2000 << 9999 << 2024 << "99999999999" << "99999999999" << 9999;
        QTest::newRow("year far negative") << 2000 << 9999 << 2024 << "-99999999999" << "-99999999999" << 2000;
    }
    void correctedOnLeaving()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, start);
        QFETCH(QString, typed);
        QFETCH(QString, shownWhileTyping);
        QFETCH(int, value);

        QWidget window;
        auto *field = new BoundedSpinBox(&window);
        auto *next = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(next);
        field->setRange(minimum, maximum);
        field->setValue(start);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // Selecting first makes the typed text replace the start value instead of joining it.
        field->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, typed);
        // No correction happens while typing; the raw text stays visible.
        QCOMPARE(field->text(), shownWhileTyping);

        QTest::keyClick(field, Qt::Key_Tab);
        // Correcting must not hold focus back: Tab still reaches the next field.
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(field->value(), value);
        // The text is rebuilt from the value, so "+5" shows as "5" and "25" as "20".
        QCOMPARE(field->text(), QString::number(value));
    }

    // Return puts the text right too, before a dialog's default button acts.
    void correctedOnReturn()
    {
        BoundedSpinBox field;
        field.setRange(0, 20);
        field.setValue(2);
        field.show();
        // Here the field is itself the top-level window.
        QVERIFY(QTest::qWaitForWindowActive(&field));
        field.selectAll();
        QTest::keyClicks(&field, "25");
        QTest::keyClick(&field, Qt::Key_Return);
        // Return alone, without leaving the field, already clamps 25 to the maximum 20.
        QCOMPARE(field.value(), 20);
    }
};

QTEST_MAIN(BoundedSpinBoxTest)
#include "BoundedSpinBoxTest.moc"
