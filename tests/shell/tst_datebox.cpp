// The program's date box typed into as it shows its date, day first: the day, the month by its name or
// its number, the year, with or without the separators, whatever date the box held before.

#include "shell/screens/DateBox.h"
#include "support/ScreenTest.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

class tst_DateBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedDateIsReadBack_data();
    void typedDateIsReadBack();
};

void tst_DateBox::typedDateIsReadBack_data() {
    QTest::addColumn<QDate>("held");   // the date in the box before the typing
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("date");
    const QDate december(2026, 12, 12), november(2026, 11, 12), february(2026, 2, 12);
    QTest::newRow("two-digit day, month by name") << december << "15/Aug/1980" << QDate(1980, 8, 15);
    QTest::newRow("leading zero day, month by name") << december << "02/Mar/1975" << QDate(1975, 3, 2);
    QTest::newRow("one-digit day, month by name") << december << "2/Mar/1975" << QDate(1975, 3, 2);
    QTest::newRow("no separators") << december << "15Aug1980" << QDate(1980, 8, 15);
    QTest::newRow("month by two digits") << december << "02/03/1975" << QDate(1975, 3, 2);
    QTest::newRow("last day of the year by numbers") << december << "31/12/1999" << QDate(1999, 12, 31);
    QTest::newRow("month by name in small letters") << december << "15/aug/1980" << QDate(1980, 8, 15);
    QTest::newRow("month by one digit") << december << "15/8/1980" << QDate(1980, 8, 15);
    QTest::newRow("month by two digits, leading zero") << december << "15/08/1980" << QDate(1980, 8, 15);
    QTest::newRow("month one by one digit") << december << "5/1/2027" << QDate(2027, 1, 5);
    QTest::newRow("month eleven by two digits") << december << "15/11/1980" << QDate(1980, 11, 15);
    QTest::newRow("month by its one-letter beginning") << december << "15/Feb/1980" << QDate(1980, 2, 15);
    QTest::newRow("leave date") << december << "05/Jan/2027" << QDate(2027, 1, 5);
    QTest::newRow("31st while the box shows a month of 30 days")
        << november << "31/12/1999" << QDate(1999, 12, 31);
    QTest::newRow("31st while the box shows February") << february << "31/Dec/1999" << QDate(1999, 12, 31);
    QTest::newRow("29 February of a leap year while the box shows a common year")
        << february << "29/02/1980" << QDate(1980, 2, 29);
    QTest::newRow("day alone keeps the month and year") << december << "15" << QDate(2026, 12, 15);
}

void tst_DateBox::typedDateIsReadBack() {
    QFETCH(QDate, held);
    QFETCH(QString, keys);
    QFETCH(QDate, date);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* box = new shell::DateBox(QStringLiteral("dtpDate"), &window);
    layout->addWidget(before);
    layout->addWidget(box);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setDate(held);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);   // entered as a screen enters it: the day selected
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->currentSection(), QDateTimeEdit::DaySection);
    QTest::keyClicks(box, keys);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->date(), date);
    QCOMPARE(box->text(), QLocale::c().toString(date, QStringLiteral("dd/MMM/yyyy")));
}

VD_TEST_MAIN(tst_DateBox)
#include "tst_datebox.moc"
