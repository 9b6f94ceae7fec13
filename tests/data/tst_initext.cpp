// The settings file's text read and changed in memory: what it reads from any text is what QSettings
// reads from the same file (the way the program read it before, and the way files of earlier versions
// were written), and what it writes QSettings reads back, with the rest of the file as it was.

#include "data/IniText.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using data::IniText;

namespace {

// The hash is used both as bytes to read and as a value to write. Its commas make QSettings read
// it as a list when it stands without quotes, as one of the reading rows shows.
const QString kHash = "$argon2id$v=19$m=65536,t=2,p=1$XD16RKlJ52j/QvJcY6tvDg$O9ZdxPPiwqwyNkx3ZerSbAzVSYLJ";

// QSettings' reading of the two keys the program uses. readable starts true, so a default Read
// describes a file that was taken, and readByQSettings sets it from the status.
struct Read {
    QString key;
    QString hash;
    bool readable = true;
};

// The bytes in a file of a new path (QSettings keeps a parse of each path it read); empty when they
// cannot be written.
QString inNewFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    // The name is fixed, but each caller makes its own QTemporaryDir. The path is therefore new on
    // every call, and QSettings cannot reuse a parse it kept from an earlier call's bytes.
    const QString path = dir.filePath("VaviDizer.ini");
    QFile file(path);
    // A short write counts as a failure, so a path comes back only when every byte reached the
    // file. Empty bytes still give a path, because write returns 0, which equals the size. The
    // QFile closes when it leaves scope, before QSettings opens the path.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// What QSettings reads from the bytes, as the program read them: both keys, and whether it took the file.
Read readByQSettings(const QByteArray& bytes) {
    // The directory is declared before ini, so it is destroyed after ini and the file outlives the
    // QSettings that reads it.
    const QTemporaryDir dir;
    const QString path = inNewFile(dir, bytes);
    // A file that could not be written gives a marker key and false. This differs from an empty
    // file, which QSettings reads as readable with both keys empty.
    if (path.isEmpty())
        return {"(not written)", {}, false};
    QSettings ini(path, QSettings::IniFormat);
    Read read;
    // Lists and @ forms come back as whatever QVariant::toString makes of them, and IniText::value
    // is compared against exactly that.
    read.key = ini.value("Database/Password").toString();
    read.hash = ini.value("Utilities/PasswordHash").toString();
    // The status is taken after both reads, so any error met while parsing the sections those keys
    // sit in is counted.
    read.readable = ini.status() == QSettings::NoError;
    return read;
}

// Whether QSettings takes the part of the bytes before any heading (and under [General]) when it reads
// a key there.
bool topReadByQSettings(const QByteArray& bytes) {
    const QTemporaryDir dir;
    const QString path = inNewFile(dir, bytes);
    if (path.isEmpty())
        return false;
    QSettings ini(path, QSettings::IniFormat);
    // The value is discarded. The read only makes QSettings parse the part before any heading, and
    // a bare line of text there is what turns the status into an error.
    ini.value("Password");
    return ini.status() == QSettings::NoError;
}

// The settings file that ships, read from the path in VD_SETTINGS_TEMPLATE. If it cannot be
// opened, the rows get empty bytes and test an empty file instead.
QByteArray shippedSettings() {
    QFile shipped(VD_SETTINGS_TEMPLATE);
    return shipped.open(QIODevice::ReadOnly) ? shipped.readAll() : QByteArray();
}

// True when `lines` holds the lines of `from` in their order, the one left out where given.
bool keepsLines(const QByteArray& from, const QByteArray& lines, const QByteArray& leftOut = {}) {
    // Example: from "a\nb\nc" and lines "a\nX\nb\nc", a is found at index 0 and at becomes 1, b is
    // found at 2 after skipping X, and c is found at 3, so the result is true. From "a\nb" and
    // lines "b\na", a is found at 1, then b starts at 2, which is the end, so the result is false.
    // split keeps the empty piece after a final '\n', so that piece must appear in order too.
    const QList<QByteArray> inside = lines.split('\n');
    qsizetype at = 0;
    for (const QByteArray& line : from.split('\n')) {
        // Every line of from that equals leftOut is skipped, not only the first.
        if (!leftOut.isEmpty() && line == leftOut)
            continue;
        while (at < inside.size() && inside[at] != line)
            ++at;
        // at moves past each match, so a line repeated in from needs a matching line of its own.
        // Running off the end means a line was dropped or moved out of order.
        if (at++ == inside.size())
            return false;
    }
    return true;
}

}   // namespace

// Each test puts IniText and QSettings to work on the same bytes: reading two keys, refusing a
// bare top part, and writing one value and reading it back. Expected results come from QSettings
// at run time, not from fixed literals.
class tst_IniText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsWhatQSettingsReads_data();
    void readsWhatQSettingsReads();
    void refusesTheTopPartAsQSettingsDoes_data();
    void refusesTheTopPartAsQSettingsDoes();
    void writesWhatQSettingsReadsBack_data();
    void writesWhatQSettingsReadsBack();
};

void tst_IniText::readsWhatQSettingsReads_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray hash = kHash.toUtf8();
    // No expected values are given here, because readsWhatQSettingsReads takes them from
    // QSettings. Each row only adds bytes that QSettings reads in some distinct way.
    QTest::newRow("the shipped file") << shippedSettings();
    QTest::newRow("a key as written") << "[Database]\nPassword=Ab67Iq53Fq68Pg11Sq20\n"_qba;
    QTest::newRow("a key in quotes") << "[Database]\nPassword=\"Ab12Cd34\"\n"_qba;
    QTest::newRow("a hash in quotes") << "[Utilities]\nPasswordHash=\"" + hash + "\"\n";
    QTest::newRow("a hash without quotes: its commas make a list")
        << "[Utilities]\nPasswordHash=" + hash + "\n";
    QTest::newRow("blanks round key and value") << "[Database]\n  Password \t=   Ab12  \t\n"_qba;
    QTest::newRow("blanks inside quotes") << "[Database]\nPassword= \"  Ab 12 \"  \n"_qba;
    QTest::newRow("part quoted, part not") << "[Database]\nPassword=ab \"c d\" e  \n"_qba;
    QTest::newRow("a comment after the value") << "[Database]\nPassword=Ab12 ; old key: Zz99\n"_qba;
    QTest::newRow("; and = inside quotes") << "[Database]\nPassword=\"Ab;1=2\"\n"_qba;
    QTest::newRow("a comment line in the section") << "[Database]\n; Password=Old\nPassword=New\n"_qba;
    QTest::newRow("C escapes") << "[Database]\nPassword=a\\tb\\\\c\\\"d\\'e\\?f\\q\n"_qba;
    QTest::newRow("hex and octal escapes") << "[Database]\nPassword=\\x41\\x4a4b!\\101\\0629\\xg\n"_qba;
    QTest::newRow("an escape ends the value: blanks before it kept")
        << "[Database]\nPassword=ab  \\x20\n"_qba;
    QTest::newRow("a backslash ends the value") << "[Database]\nPassword=ab  \\"_qba;
    QTest::newRow("a backslash joins two lines") << "[Database]\nPassword=ab\\\ncd\n[Utilities]\n"_qba;
    QTest::newRow("quotes take a line break in") << "[Database]\nPassword=\"ab\ncd\"\n"_qba;
    QTest::newRow("an unclosed quote takes in the rest")
        << "[Database]\nPassword=\"ab\n[Utilities]\nPasswordHash=x\n"_qba;
    QTest::newRow("a key twice: the last counts") << "[Database]\nPassword=First\nPassword=Second\n"_qba;
    QTest::newRow("a section twice") << "[Database]\nPassword=A\n[Utilities]\nPasswordHash=H\n[Database]\n"
                                        "Password=B\n"_qba;
    QTest::newRow("names in another case") << "[database]\npassword=a\n[UTILITIES]\nPasswordHash=h\n"_qba;
    QTest::newRow("names with % escapes")
        << "[Data%62ase]\nPass%77ord=a\n[%55tilities]\nPasswordHas%U0068=h\n"_qba;
    QTest::newRow("the key under [General]") << "[General]\nDatabase\\Password=a\n"_qba;
    QTest::newRow("a key before any section") << "Password=a\n[Database]\n"_qba;
    QTest::newRow("an empty value") << "[Database]\nPassword=\n"_qba;
    QTest::newRow("no value and no =") << "[Database]\nPassword\n"_qba;
    QTest::newRow("a line without = elsewhere") << "[Notes]\nsome words\n[Database]\nPassword=a\n"_qba;
    QTest::newRow("a heading without ]") << "[Database\nPassword=a\n"_qba;
    QTest::newRow("a heading without ] at the end") << "[Database]\nPassword=a\n[Notes"_qba;
    QTest::newRow("words after a heading") << "[Database] old\nPassword=a\n"_qba;
    QTest::newRow("byte order mark") << "\xef\xbb\xbf[Database]\nPassword=a\n"_qba;
    QTest::newRow("CR LF line ends")
        << "[Database]\r\nPassword=a\r\n[Utilities]\r\nPasswordHash=\"h,1\"\r\n"_qba;
    QTest::newRow("CR line ends") << "[Database]\rPassword=a\r"_qba;
    QTest::newRow("letters beyond ASCII")
        << "[Database]\nPassword=\"Zwei\xc3\x9f \xe2\x82\xac\xf0\x9f\x98\x80\"\n"_qba;
    QTest::newRow("@@ stands for @") << "[Database]\nPassword=@@ab\n"_qba;
    QTest::newRow("@String") << "[Database]\nPassword=@String(ab)\n"_qba;
    QTest::newRow("@ByteArray") << "[Database]\nPassword=@ByteArray(ab)\n"_qba;
    QTest::newRow("@Invalid") << "[Database]\nPassword=@Invalid()\n"_qba;
    QTest::newRow("@Rect") << "[Database]\nPassword=@Rect(1 2 3 4)\n"_qba;
    QTest::newRow("@Rect of too few") << "[Database]\nPassword=@Rect(1 2)\n"_qba;
    QTest::newRow("@ without a form") << "[Database]\nPassword=@ab\n"_qba;
    QTest::newRow("a list of one @@ and more") << "[Database]\nPassword=@@a,b\n"_qba;
    QTest::newRow("a list with an @ form") << "[Database]\nPassword=@String(a),b\n"_qba;
    QTest::newRow("a list in quotes") << "[Database]\nPassword=\"a\", \"b\"\n"_qba;
    // Empty bytes still make an empty file, which QSettings takes, with both keys empty.
    QTest::newRow("empty") << QByteArray();
}

void tst_IniText::readsWhatQSettingsReads() {
    QFETCH(QByteArray, bytes);
    const Read expected = readByQSettings(bytes);
    const IniText ini(bytes);
    // Only the two sections whose keys readByQSettings read are asked about, matching the sections
    // whose parse can affect the status it took.
    QCOMPARE(ini.readable({"Database", "Utilities"}), expected.readable);
    QCOMPARE(ini.value("Database", "Password"), expected.key);
    QCOMPARE(ini.value("Utilities", "PasswordHash"), expected.hash);
}

// A line of text with no heading and no "=" is no settings file at all: QSettings refuses it as soon as
// it reads the part before the headings, and the program, which reads that part too, refuses it alike.
void tst_IniText::refusesTheTopPartAsQSettingsDoes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::newRow("a line of text alone") << "Ab67Iq53Fq68Pg11Sq20\n"_qba << false;
    QTest::newRow("a line of text, no line end") << "school settings"_qba << false;
    QTest::newRow("a line of text, CR LF") << "school settings\r\n"_qba << false;
    QTest::newRow("a line of text before the sections")
        << "school settings\n[Database]\nPassword=a\n"_qba << false;
    QTest::newRow("a line of text under [General]")
        << "[General]\nsome words\n[Database]\nPassword=a\n"_qba << false;
    QTest::newRow("a key before the sections") << "Password=a\n[Database]\nPassword=b\n"_qba << true;
    QTest::newRow("comments and blank lines") << "; notes\n\n  ; more\n[Database]\n"_qba << true;
    QTest::newRow("the shipped file") << shippedSettings() << true;
    QTest::newRow("empty") << QByteArray() << true;
}

void tst_IniText::refusesTheTopPartAsQSettingsDoes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QCOMPARE(topReadByQSettings(bytes), readable);
    // The empty section name means the part before any heading, the part topReadByQSettings makes
    // QSettings parse.
    QCOMPARE(IniText(bytes).readable({""}), readable);
}

void tst_IniText::writesWhatQSettingsReadsBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("replaced");   // the line whose value is replaced; empty: one is added
    const QByteArray shipped = shippedSettings();
    // Both keys are present here, the hash in quotes so its comma does not make a list. The blank
    // line between the sections must survive every write, which keepsLines checks.
    const QByteArray keyed = "[Database]\nPassword=Ab12\n\n[Utilities]\nPasswordHash=\"old,hash\"\n";
    QTest::newRow("a new key into the shipped file") << shipped << "Database"
                                                     << "Password"
                                                     << "Ab67Iq53Fq68Pg11Sq20"
                                                     << "Password="_qba;
    QTest::newRow("a hash in place of the shipped one")
        << shipped << "Utilities"
        << "PasswordHash" << kHash << shipped.mid(shipped.indexOf("PasswordHash=")).split('\n')[0];
    QTest::newRow("blanks at both ends") << keyed << "Database"
                                         << "Password"
                                         << "  a b  "
                                         << "Password=Ab12"_qba;
    QTest::newRow("quotes, backslashes, ; , =") << keyed << "Database"
                                                << "Password"
                                                << "a\"b\\c;d,e=f"
                                                << "Password=Ab12"_qba;
    QTest::newRow("a comma alone") << keyed << "Database"
                                   << "Password"
                                   << "Ab,12"
                                   << "Password=Ab12"_qba;
    // The literal is split so that the 'd' and the '9' after the \x escapes are separate
    // characters rather than further hex digits of the escape. The written value must keep a
    // following hex digit apart in the same way for QSettings to read it back.
    QTest::newRow("control characters, one before a hex digit") << keyed << "Database"
                                                                << "Password"
                                                                << QString("a\tb\nc\x01"
                                                                           "d\x1f"
                                                                           "9")
                                                                << "Password=Ab12"_qba;
    QTest::newRow("a text beginning with @") << keyed << "Database"
                                             << "Password"
                                             << "@String(x)"
                                             << "Password=Ab12"_qba;
    QTest::newRow("letters beyond ASCII")
        << keyed << "Database"
        << "Password" << QString::fromUtf8("Zwei\xc3\x9f \xe2\x82\xac\xf0\x9f\x98\x80")
        << "Password=Ab12"_qba;
    QTest::newRow("an empty text") << keyed << "Utilities"
                                   << "PasswordHash"
                                   << ""
                                   << "PasswordHash=\"old,hash\""_qba;
    // When a key is given twice, the last one counts, so the empty "Password=" line is the one
    // expected to change, and QSettings reading the last confirms the new value.
    QTest::newRow("a key given twice") << "[Database]\nPassword=Old\nPassword=\n"_qba
                                       << "Database"
                                       << "Password"
                                       << "New"
                                       << "Password="_qba;
    // The whole line, comment included, is named as replaced, so keepsLines does not require the
    // old comment text to survive.
    QTest::newRow("a comment after the value") << "[Database]\nPassword= ; none yet\n"_qba
                                               << "Database"
                                               << "Password"
                                               << "New"
                                               << "Password= ; none yet"_qba;
    QTest::newRow("a section without the key")
        << "[Database]\n; no key yet\n[Utilities]\nPasswordHash=x\n"_qba
        << "Database"
        << "Password"
        << "New" << QByteArray();
    // This file has no final line end, so an added heading and key must still start on lines of
    // their own for QSettings to read them.
    QTest::newRow("a file without the section") << "[Utilities]\nPasswordHash=x"_qba
                                                << "Database"
                                                << "Password"
                                                << "New" << QByteArray();
    // The file ends on the heading with no line end, so the key must go after it on a new line,
    // inside that section.
    QTest::newRow("a file ending on the heading") << "[Utilities]\nPasswordHash=x\n[Database]"_qba
                                                  << "Database"
                                                  << "Password"
                                                  << "New" << QByteArray();
    QTest::newRow("CR LF line ends") << "[Utilities]\r\nPasswordHash=x\r\n[Database]\r\n"_qba
                                     << "Database"
                                     << "Password"
                                     << "New" << QByteArray();
    QTest::newRow("an empty file") << QByteArray() << "Database"
                                   << "Password"
                                   << "New" << QByteArray();
}

void tst_IniText::writesWhatQSettingsReadsBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, replaced);
    const QByteArray written = IniText(bytes).withValue(section, key, value);
    // The original bytes are read too, so the key that was not written can be checked against what
    // QSettings read before the write.
    const Read before = readByQSettings(bytes), after = readByQSettings(written);
    QVERIFY(after.readable);
    // Each row writes either Password under Database or PasswordHash under Utilities. The written
    // key must read back exactly, and the other key must read as it did before.
    QCOMPARE(section == "Database" ? after.key : after.hash, value);
    QCOMPARE(section == "Database" ? after.hash : after.key,
             section == "Database" ? before.hash : before.key);
    // IniText reading its own output must agree with the value as well, not only QSettings.
    QCOMPARE(IniText(written).value(section, key), value);
    // Every other line stays, comments and blank lines too.
    QVERIFY2(keepsLines(bytes, written, replaced), written.constData());
    // A replacement happens in place, so the count of '\n' stays the same. In the
    // control-character row the value holds a line break, so it must be written escaped rather
    // than as a raw break.
    if (!replaced.isEmpty())
        QCOMPARE(written.count('\n'), bytes.count('\n'));
}

// The tests run with a QCoreApplication, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(tst_IniText)
#include "tst_initext.moc"
