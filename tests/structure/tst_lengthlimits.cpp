// The length limits of the boxes that take a name in any script (the class grid's class name, the
// school's name), typed key by key and pasted: the limit counts characters as before, and a letter that
// does not fit whole is not taken, nor its vowel signs and other marks.

#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// A Kannada school name of 101 characters whose hundredth and 101st are one letter, "ಲೆ" (ಲ and its
// vowel sign): the first 99 are whole letters.
const QString kKannadaSchool =
    QString::fromUtf8("ಶ್ರೀ ಮಂಜುನಾಥ ವಿದ್ಯಾ ಸಂಸ್ಥೆಯ ಸರ್ಕಾರಿ ಹಿರಿಯ ಪ್ರಾಥಮಿಕ ಮತ್ತು ಪ್ರೌಢ ಶಾಲೆ, ಬೆಂಗಳೂರು ಉತ್ತರ ಜಿಲ್ಲೆ ಕನ್ನಡ ಶಾಲೆ");
const QString kLatinSchool =
    QStringLiteral("Government Model Higher Secondary School and Junior College of Science and Commerce, "
                   "North District, Kochi");

// The screen opened on a fresh database and set to take a new entry, its box holding the keyboard.
class Entry {
public:
    Entry(const QString& form, const QString& box) {
        m_screen = modVaviDizer::ShowForm(form);
        if (!m_screen)
            return;
        QApplication::setActiveWindow(m_screen->window());
        // The class screen opens under its instructions.
        if (auto* close = m_screen->findChild<QPushButton*>(QStringLiteral("cmdClose"));
            close && close->isVisible())
            QTest::mouseClick(close, Qt::LeftButton);
        QTest::mouseClick(m_screen->findChild<QPushButton*>(QStringLiteral("cmdNew")), Qt::LeftButton);
        m_box = m_screen->findChild<QLineEdit*>(box);
        if (m_box)
            m_box->setFocus();
    }
    ~Entry() {
        if (m_screen)
            m_screen->unloadScreen();
        delete m_screen.data();
    }
    QLineEdit* box() const { return m_box; }

private:
    QPointer<shell::ChildScreen> m_screen;
    QLineEdit* m_box = nullptr;
};

}   // namespace

class tst_LengthLimits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lettersCutWhole_data();
    void lettersCutWhole();
};

void tst_LengthLimits::lettersCutWhole_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("Devanagari class past the class grid's 4")
        << "frmClassSectionEntry"
        << "txtClassName" << QString::fromUtf8("आठवीं") << QString::fromUtf8("आठ");
    QTest::newRow("Kannada class of exactly 4")
        << "frmClassSectionEntry"
        << "txtClassName" << QString::fromUtf8("ಎಂಟು") << QString::fromUtf8("ಎಂಟು");
    QTest::newRow("Latin class past 4, unchanged") << "frmClassSectionEntry"
                                                   << "txtClassName"
                                                   << "VIIIA"
                                                   << "VIII";
    QTest::newRow("Kannada school name past 100")
        << "frmSchoolSetup"
        << "txtSchoolName" << kKannadaSchool << kKannadaSchool.left(99);
    QTest::newRow("Latin school name past 100, unchanged")
        << "frmSchoolSetup"
        << "txtSchoolName" << kLatinSchool << kLatinSchool.left(100);
}

void tst_LengthLimits::lettersCutWhole() {
    QFETCH(QString, form);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    testing::TestDatabase t;
    Messages::Script script;
    Entry entry(form, box);
    QLineEdit* b = entry.box();
    QVERIFY(b && b->hasFocus());

    // Key by key, one character a key, as a keyboard of the script sends them.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, b, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(b->text(), kept);
    QCOMPARE(b->cursorPosition(), int(kept.size()));

    // Pasted by Ctrl+V over what was typed.
    b->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(b->text(), kept);
    QCOMPARE(script.shown.size(), 0);
}

VD_TEST_MAIN(tst_LengthLimits)
#include "tst_lengthlimits.moc"
