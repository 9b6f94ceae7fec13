// Generation on a school of a chosen size, without a display. The databases it works on are keyed with
// the key of the VaviDizer.ini beside it, like the program's own.
//
//     bench_generation init FILE        a new, empty database
//     bench_generation synthetic FILE --classes N --teachers N --days N --periods N --share F --seed N
//                                       a school written into a database made by init
//
// The last line printed is the result; failures go to the error output with exit code 1.

#include "data/DatabaseFiles.h"
#include "shell/rules/modVaviDizer.h"
#include "support/SchoolBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

const char* kUsage = "usage: bench_generation init FILE\n"
                     "       bench_generation synthetic FILE --classes N --teachers N --days N --periods N "
                     "--share F --seed N\n";

struct Failure {
    QString text;
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

QString keyBesideProgram(bool makeOne) {
    const QString folder = QCoreApplication::applicationDirPath();
    QString key = data::loadSettings(folder).databaseKey;
    if (key.isEmpty() && makeOne) {
        // As the program does on its first start: the settings get their key before any database.
        data::storeDatabaseKey(folder, modVaviDizer::NewDatabaseKey());
        key = data::loadSettings(folder).databaseKey;
    }
    if (key.isEmpty())
        throw Failure{
            QStringLiteral("VaviDizer.ini beside the program holds no database key; run init first.")};
    return key;
}

// A new database at file, made from the program's own schema in a folder beside it and moved into place.
int init(const QString& file) {
    if (QFileInfo::exists(file))
        throw Failure{QStringLiteral("%1 exists already.").arg(file)};
    const QString key = keyBesideProgram(true);
    QTemporaryDir scratch(QFileInfo(file).absolutePath() + QStringLiteral("/bench_generation-XXXXXX"));
    if (!scratch.isValid())
        throw Failure{QStringLiteral("No folder can be made beside %1.").arg(file)};
    data::ensureDatabase(data::DatabaseKind::Main, scratch.path(), key);
    if (!QFile::rename(data::databasePath(data::DatabaseKind::Main, scratch.path()), file))
        throw Failure{QStringLiteral("%1 cannot be written.").arg(file)};
    std::printf("created %s\n", qPrintable(QDir::toNativeSeparators(file)));
    return 0;
}

// --name value pairs; every one of the names must be given, and nothing else.
QHash<QString, QString> options(const QStringList& args, const QStringList& names) {
    QHash<QString, QString> values;
    for (int i = 0; i < args.size(); i += 2) {
        const QString name = args[i].startsWith(QLatin1String("--")) ? args[i].mid(2) : QString();
        if (!names.contains(name) || i + 1 >= args.size())
            throw Failure{QStringLiteral("Unknown or incomplete option %1.").arg(args[i])};
        values.insert(name, args[i + 1]);
    }
    for (const QString& name : names)
        if (!values.contains(name))
            throw Failure{QStringLiteral("--%1 is missing.").arg(name)};
    return values;
}

int number(const QHash<QString, QString>& values, const QString& name, int least, int most) {
    bool ok = false;
    const int n = values.value(name).toInt(&ok);
    if (!ok || n < least || n > most)
        throw Failure{
            QStringLiteral("--%1 takes a whole number from %2 to %3.").arg(name).arg(least).arg(most)};
    return n;
}

void openExisting(data::Database& db, const QString& file) {
    if (!QFileInfo::exists(file))
        throw Failure{QStringLiteral("%1 does not exist; make it with init.").arg(file)};
    db.open(file, keyBesideProgram(false));
}

// N classes of one division each, N teachers, a week of D days of P periods and allotments filling the
// share F of each class's week; the same seed gives the same school.
int synthetic(const QString& file, const QStringList& args) {
    const auto values =
        options(args, {QStringLiteral("classes"), QStringLiteral("teachers"), QStringLiteral("days"),
                       QStringLiteral("periods"), QStringLiteral("share"), QStringLiteral("seed")});
    const int classes = number(values, QStringLiteral("classes"), 1, 1000);
    const int teachers = number(values, QStringLiteral("teachers"), 1, 5000);
    const int days = number(values, QStringLiteral("days"), 1, 7);
    const int periods = number(values, QStringLiteral("periods"), 1, 20);
    const int seed = number(values, QStringLiteral("seed"), 0, 2147483647);
    bool ok = false;
    const double share = values.value(QStringLiteral("share")).toDouble(&ok);
    if (!ok || share <= 0 || share > 1)
        throw Failure{QStringLiteral("--share takes a number above 0 and at most 1.")};

    data::Database db;
    openExisting(db, file);
    if (db.exists(QStringLiteral("SELECT 1 FROM ClassDivisionMaster WHERE ClassCode > 0")))
        throw Failure{QStringLiteral("%1 holds a school already; make a new one with init.").arg(file)};
    const auto start = std::chrono::steady_clock::now();
    const int rows = testing::SchoolBuilder(db)
                         .week(days, periods, periods, periods / 2)
                         .subjects(16)
                         .teachers(teachers)
                         .classes(classes, 1)
                         .allotRandomly(share, std::uint32_t(seed))
                         .build();
    const int allotted =
        db.scalar(QStringLiteral("SELECT TOTAL(NoOfSectionPeriods) FROM WorkAllotmentEntry")).toInt();
    std::printf("school of %d classes, %d teachers, %d x %d: %d periods allotted; %d rows in %.1f ms\n",
                classes, teachers, days, periods, allotted, rows, millisecondsSince(start));
    return 0;
}

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("init"))
            return init(args[1]);
        if (args.size() >= 2 && args[0] == QLatin1String("synthetic"))
            return synthetic(args[1], args.mid(2));
        std::fputs(kUsage, stderr);
        return 2;
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.text));
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
    }
    return 1;
}
