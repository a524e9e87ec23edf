// What a hostile or careless user can give vokctl through stored names, locations and output
// paths: none of it may reach outside the data folder, replace the data, show a password, drive
// the terminal or report a failed write as a success. Each row runs vokctl as a script would and
// says what it must answer; a refusal changes no file. Rows that depend on the engine run on
// both; those about a folder's files only on SQLite.
#include "data/schema.h"
#include "faultsuites.h"
#include "framework/dataset/store.h"
#include "framework/dataset/table.h"
#include "support/engines.h"
#include "support/programrun.h"
#include "support/testenvironment.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString project = QStringLiteral("Office Move");
const QString crew = QStringLiteral("Site Crew");

// A plan of one project whose tasks are given.
QByteArray plan(const QString& title, const QString& tasks) {
    return QStringLiteral("<?xml version=\"1.0\"?>\n<Project>\n<Title>%1</Title>\n<Tasks>\n%2"
                          "</Tasks>\n</Project>\n")
        .arg(title, tasks)
        .toUtf8();
}

QString task(int uid, const QString& name, int level, const QString& more) {
    return QStringLiteral("<Task><UID>%1</UID><Name>%2</Name><OutlineLevel>%3</OutlineLevel>%4"
                          "</Task>\n")
        .arg(uid)
        .arg(name)
        .arg(level)
        .arg(more);
}

} // namespace

class TestHardening : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    QString data;

    QString root() const { return env->root(); }
    QString inRoot(const QString& name) const { return QDir(root()).filePath(name); }
    QString inData(const QString& name) const { return QDir(data).filePath(name); }

    // Every file under the test's root with a digest of its content, the engine settings aside.
    QStringList fingerprint() const {
        QStringList out;
        QDirIterator it(root(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("engine.cfg")) || path.contains(QLatin1String("/etc")))
                continue;
            QFile f(path);
            const QByteArray content =
                f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("dir");
            out << path + QLatin1Char(' ') +
                       QString::fromLatin1(
                           QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
        }
        out.sort();
        return out;
    }

    void sql(const QString& statement, const QVariantList& binds = {}) {
        vok::Store store;
        store.setParams({QStringLiteral("path=") + data});
        store.exec(statement, binds);
    }

    static void writeFile(const QString& path, const QByteArray& content) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // A member's sheet opened as SQLite opens it, for what another program would do to it.
    void onSheet(const QString& statement) {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sheet"));
            db.setDatabaseName(inData(crew + QStringLiteral(".db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sheet"));
    }

    void prepare(const QString& setup) {
        const QString sheet = inData(crew + QStringLiteral(".db"));
        if (setup == QLatin1String("hard link")) {
            QVERIFY(::link(QFile::encodeName(inData(QStringLiteral("vok.sqlite"))).constData(),
                           QFile::encodeName(inRoot(QStringLiteral("book.csv"))).constData()) == 0);
        } else if (setup == QLatin1String("link into the folder")) {
            QVERIFY(QFile::link(inData(QStringLiteral("vok.sqlite")),
                                inRoot(QStringLiteral("layout.json"))));
        } else if (setup == QLatin1String("earlier file")) {
            writeFile(inRoot(QStringLiteral("earlier.pdf")), "the report of last week");
        } else if (setup == QLatin1String("sheet links out")) {
            QVERIFY(QFile::rename(sheet, inRoot(QStringLiteral("outside.db"))));
            QVERIFY(QFile::link(inRoot(QStringLiteral("outside.db")), sheet));
        } else if (setup == QLatin1String("sheet is a folder")) {
            QVERIFY(QFile::remove(sheet));
            QVERIFY(QDir().mkdir(sheet));
        } else if (setup == QLatin1String("sheet is a pipe")) {
            QVERIFY(QFile::remove(sheet));
            QVERIFY(::mkfifo(QFile::encodeName(sheet).constData(), 0600) == 0);
        } else if (setup == QLatin1String("database links out")) {
            QVERIFY(QFile::rename(inData(QStringLiteral("vok.sqlite")),
                                  inRoot(QStringLiteral("elsewhere.sqlite"))));
            QVERIFY(QFile::link(inRoot(QStringLiteral("elsewhere.sqlite")),
                                inData(QStringLiteral("vok.sqlite"))));
        } else if (setup == QLatin1String("empty database")) {
            writeFile(inData(QStringLiteral("vok.sqlite")), QByteArray());
        } else if (setup == QLatin1String("empty value")) {
            onSheet(QStringLiteral("UPDATE memberts SET MemberTS_Hours = '', MemberTS_Date_to = '' "
                                   "WHERE rowid = (SELECT MIN(rowid) FROM memberts)"));
        } else if (setup == QLatin1String("huge number")) {
            // Each line a number, together too large for the total they raise.
            onSheet(QStringLiteral("UPDATE memberts SET MemberTS_Hours = 9e14"));
        } else if (setup == QLatin1String("table named union")) {
            onSheet(QStringLiteral("ALTER TABLE memberts RENAME TO \"union\""));
        } else if (setup == QLatin1String("stored name climbs out")) {
            sql(QStringLiteral("INSERT INTO vok_sheets (file_name) VALUES (?)"),
                {QStringLiteral("../escape.db")});
        } else if (setup == QLatin1String("stored name is absolute")) {
            writeFile(inRoot(QStringLiteral("victim.db")), "somebody's file");
            sql(QStringLiteral("INSERT INTO vok_sheets (file_name) VALUES (?)"),
                {inRoot(QStringLiteral("victim.db"))});
        } else if (setup == QLatin1String("escapes in a name")) {
            sql(QStringLiteral("INSERT INTO members (Member_name) VALUES (?)"),
                {QStringLiteral("Evil\x1b[2J\rCrew")});
        } else if (setup == QLatin1String("reversed project name")) {
            sql(QStringLiteral("UPDATE projects SET Zel_project = ? WHERE Zel_project = ?"),
                {QVariant(QStringLiteral("Office") + QChar(0x202e) + QStringLiteral("evoM")),
                 project});
        } else if (setup == QLatin1String("formula names")) {
            sql(QStringLiteral("UPDATE ProjectTS SET ProjectTS_member = ?"),
                {QStringLiteral("=HYPERLINK(\"http://x.example\",\"y\")")});
        } else if (setup == QLatin1String("empty engine settings")) {
            writeFile(inRoot(QStringLiteral("engine.cfg")), QByteArray());
        } else if (setup == QLatin1String("junk engine settings")) {
            writeFile(inRoot(QStringLiteral("engine.cfg")), QByteArray(3000, '\x5a'));
        } else if (setup == QLatin1String("engine settings are a folder")) {
            QVERIFY(QFile::remove(inRoot(QStringLiteral("engine.cfg"))));
            QVERIFY(QDir().mkdir(inRoot(QStringLiteral("engine.cfg"))));
        } else if (setup == QLatin1String("engine settings are a pipe")) {
            QVERIFY(QFile::remove(inRoot(QStringLiteral("engine.cfg"))));
            QVERIFY(::mkfifo(QFile::encodeName(inRoot(QStringLiteral("engine.cfg"))).constData(),
                             0600) == 0);
        } else if (setup == QLatin1String("pipe")) {
            QVERIFY(::mkfifo(QFile::encodeName(inRoot(QStringLiteral("pipe"))).constData(), 0600) ==
                    0);
        } else if (setup == QLatin1String("dangling link into the folder")) {
            QVERIFY(QFile::link(inData(QStringLiteral("Ana Morales.db")),
                                inRoot(QStringLiteral("x.ics"))));
        } else if (setup == QLatin1String("link to somebody's file")) {
            writeFile(inRoot(QStringLiteral("victim.txt")), "somebody's file");
            QVERIFY(QFile::link(inRoot(QStringLiteral("victim.txt")),
                                inRoot(QStringLiteral("report.pdf"))));
        } else if (setup == QLatin1String("sheet is a second name of a file outside")) {
            QVERIFY(QFile::rename(sheet, inRoot(QStringLiteral("outside.db"))));
            QVERIFY(::link(QFile::encodeName(inRoot(QStringLiteral("outside.db"))).constData(),
                           QFile::encodeName(sheet).constData()) == 0);
        } else if (setup == QLatin1String("second name of another member's sheet")) {
            sql(QStringLiteral("INSERT INTO members (Member_name) VALUES ('Second Crew')"));
            QVERIFY(
                ::link(QFile::encodeName(sheet).constData(),
                       QFile::encodeName(inData(QStringLiteral("Second Crew.db"))).constData()) ==
                0);
        } else if (setup == QLatin1String("link to another member's sheet")) {
            sql(QStringLiteral("INSERT INTO members (Member_name) VALUES ('Second Crew')"));
            QVERIFY(QFile::link(crew + QStringLiteral(".db"),
                                inData(QStringLiteral("Second Crew.db"))));
        } else if (setup == QLatin1String("line feed in a name")) {
            sql(QStringLiteral("UPDATE projects SET Zel_project = ? WHERE Zel_project = ?"),
                {QStringLiteral("Office Move\nFAKE line"), project});
        } else if (setup == QLatin1String("server warns with escapes")) {
            sql(QStringLiteral("CREATE FUNCTION vok_test_warn() RETURNS trigger LANGUAGE plpgsql "
                               "AS $f$ BEGIN RAISE WARNING E'Evil\\x1b[2J\\rtrigger\\nFAKE'; "
                               "RETURN NEW; END $f$"));
            sql(QStringLiteral("CREATE TRIGGER vok_test_warn AFTER INSERT ON projects FOR EACH "
                               "ROW EXECUTE FUNCTION vok_test_warn()"));
        } else if (setup.startsWith(QLatin1String("plan: "))) {
            writeFile(inRoot(QStringLiteral("plan.xml")), planFor(setup.mid(6)));
        }
    }

    static QByteArray planFor(const QString& kind) {
        const QString start = QStringLiteral("<Start>2024-03-04T08:00:00</Start>");
        if (kind == QLatin1String("lasting for ever")) {
            // Each task alone once cost half a minute of counting days.
            QString tasks;
            for (int uid = 7; uid < 12; ++uid)
                tasks += task(uid, QStringLiteral("Pour"), 1,
                              start + QStringLiteral("<Duration>PT17179869000H</Duration>"));
            return plan(QStringLiteral("Forever"), tasks);
        }
        if (kind == QLatin1String("nested deep"))
            return plan(QStringLiteral("Deep"),
                        task(1, QStringLiteral("Site"), 1, start) +
                            task(2, QStringLiteral("Dig"), 2, start) +
                            task(3, QStringLiteral("Deeper"), 100000000, start) +
                            task(4, QStringLiteral("Deepest"), 2147483647, start));
        if (kind == QLatin1String("year 0"))
            return plan(QStringLiteral("Ancient"),
                        task(7, QStringLiteral("Pour"), 1,
                             QStringLiteral("<Start>0000-03-01T08:00:00</Start>")));
        if (kind == QLatin1String("ending after 9999"))
            return plan(QStringLiteral("Future"),
                        task(7, QStringLiteral("Pour"), 1,
                             start + QStringLiteral("<Finish>10000-01-01T17:00:00</Finish>")));
        if (kind == QLatin1String("too much work"))
            return plan(QStringLiteral("Busy"),
                        task(7, QStringLiteral("Pour"), 1,
                             QStringLiteral("<Work>PT100000000000000000000H</Work>")));
        if (kind == QLatin1String("a look-alike name"))
            return plan(project + QChar(0x200b), task(1, QStringLiteral("Pack"), 1, start));
        return plan(QStringLiteral("Plain"), task(1, QStringLiteral("Pack"), 1, start));
    }

    static QString fileText(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase_data() { Engines::addRows(); }

    void init() {
        VOK_INIT_ENGINE();
        env = std::make_unique<TestEnvironment>();
        data = env->demoFolder(QStringLiteral("data"));
    }

    void cleanup() { env.reset(); }

    void hostileInputIsRefusedAndChangesNothing_data() {
        QTest::addColumn<QString>("engines"); // folder, server or both
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("args"); // {data} and {root} stand for the folders
        QTest::addColumn<bool>("smallFiles");  // run with a limit on the size of a file written
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        const auto row = [](const char* tag, const char* engines, const char* setup,
                            const QStringList& args, int exitCode, const char* says,
                            bool smallFiles = false) {
            QTest::newRow(tag) << QString::fromLatin1(engines) << QString::fromLatin1(setup) << args
                               << smallFiles << exitCode << QString::fromUtf8(says);
        };
        const auto report = [](const char* kind, const QStringList& more) {
            return QStringList{QStringLiteral("report"),    QLatin1String(kind),
                               QStringLiteral("--data"),    QStringLiteral("{data}"),
                               QStringLiteral("--project"), project} +
                   more;
        };
        const auto document = [](const QString& odt) {
            return QStringList{QStringLiteral("document"),
                               QStringLiteral("--data"),
                               QStringLiteral("{data}"),
                               QStringLiteral("--project"),
                               project,
                               QStringLiteral("--odt"),
                               odt};
        };
        const QStringList mergeCrew{QStringLiteral("merge-timesheets"), QStringLiteral("--data"),
                                    QStringLiteral("{data}"), QStringLiteral("--member"), crew};
        const auto mergeCosts = [](const QString& location) {
            return QStringList{QStringLiteral("merge-costs"), QStringLiteral("--data"), location};
        };
        const char* dataFile = "is a file of the data folder";

        // Outputs never replace the data, by any of its names.
        row("output: --pdf onto the database", "folder", "",
            report("timeline", {"--pdf", "{data}/vok.sqlite"}), 1, dataFile);
        row("output: --odt onto a member's sheet", "folder", "", document("{data}/Site Crew.db"), 1,
            dataFile);
        row("output: --csv onto another name of the database", "folder", "hard link",
            report("timesheets", {"--csv", "{root}/book.csv"}), 1, dataFile);
        row("output: --layout-json through a link to the database", "folder",
            "link into the folder", report("layout", {"--layout-json", "{root}/layout.json"}), 1,
            dataFile);
        row("output: --pdf onto a journal yet to come", "folder", "",
            report("timeline", {"--pdf", "{data}/vok.sqlite-journal"}), 1, dataFile);
        // A write that fails is an error, and the file already there stays.
        row("full disk: --pdf", "both", "", report("timeline", {"--pdf", "/dev/full"}), 1,
            "No space left on device");
        row("full disk: --layout-json", "both", "",
            report("layout", {"--layout-json", "/dev/full"}), 1, "No space left on device");
        row("full disk: --csv", "both", "", report("costs", {"--csv", "/dev/full"}), 1,
            "No space left on device");
        row("full disk: --odt", "both", "", document("/dev/full"), 1, "No space left on device");
        row("failed write: the earlier PDF stays", "both", "earlier file",
            report("timeline", {"--pdf", "{root}/earlier.pdf"}), 1, "File too large", true);
        // Links out of the folder are never followed; what is not a file is broken, not absent.
        row("link: a member's sheet leads outside", "folder", "sheet links out", mergeCrew, 1,
            "outside the data folder");
        row("link: the database leads outside", "folder", "database links out",
            mergeCosts("{data}"), 1, "outside the data folder");
        row("sheet: a folder in its place", "folder", "sheet is a folder", mergeCrew, 1,
            "not a regular file");
        row("sheet: a pipe in its place", "folder", "sheet is a pipe", mergeCrew, 1,
            "not a regular file");
        // Stored sheet names become paths only as plain file names.
        row("stored name: climbs out of the folder", "server", "stored name climbs out",
            {"copy-data", "--from", "{data}", "--to", "{root}/copy"}, 1,
            "cannot be a file of a data folder");
        row("stored name: an absolute path", "server", "stored name is absolute",
            {"copy-data", "--from", "{data}", "--to", "{root}/copy"}, 1,
            "cannot be a file of a data folder");
        // Passwords never show, whatever the location looks like.
        row("location: a password in the URI", "folder", "",
            mergeCosts("postgresql://vok:Secret1@127.0.0.1:9/vok"), 1, "holds a password");
        row("location: a password parameter", "folder", "",
            mergeCosts("postgresql://vok@127.0.0.1:9/vok?password=Secret1&port=9"), 1,
            "holds a password");
        row("location: unreadable, with a password", "folder", "",
            mergeCosts("postgresql://vok:Secret1@[::1/vok"), 1,
            "is not a valid PostgreSQL location");
        // Stored names reach the terminal escaped.
        row("terminal: escapes and a carriage return in a name", "both", "escapes in a name",
            {"merge-timesheets", "--data", "{data}", "--member", "Evil\x1b[2J\rCrew"}, 1,
            "Evil\\x1b[2J\\rCrew");
        const QString reversed = QStringLiteral("Office") + QChar(0x202e) + QStringLiteral("evoM");
        row("terminal: a name that reverses", "both", "reversed project name",
            {"document", "--data", "{data}", "--project", reversed, "--odt", "{root}/summary.odt"},
            0, "Wrote Project Office\\u{202e}evoM");
        // The smaller points.
        row("member sheet: an empty value merges as empty", "folder", "empty value", mergeCrew, 0,
            "lines merged");
        row("member sheet: too large a number names line and column", "folder", "huge number",
            mergeCrew, 1, "line 2, column \"Hours\"");
        row("member sheet: its table named union", "folder", "table named union", mergeCrew, 0,
            "lines merged");
        row("database: an empty file", "folder", "empty database", mergeCosts("{data}"), 1,
            "holds no Vok data");
        row("report: a member nobody knows", "both", "",
            report("timesheets", {"--member", "Nobody", "--pdf", "{root}/x.pdf"}), 1,
            "\"Nobody\" is not a team member.");
        // Spreadsheets never run a name.
        row("csv: names that are formulas", "both", "formula names",
            report("timesheets", {"--csv", "{root}/rows.csv"}), 0, "Wrote");
        // Outputs are judged by what is opened, and no file is written through a link.
        row("output: a dangling link into the data folder", "folder",
            "dangling link into the folder",
            {"export-project", "--data", "{data}", "--project", project, "--ics", "{root}/x.ics"},
            1, "is a link");
        row("output: a link to somebody's file", "both", "link to somebody's file",
            report("timeline", {"--pdf", "{root}/report.pdf"}), 1, "is a link");
        row("output: --csv to a pipe, by /dev/stdout", "both", "",
            report("costs", {"--csv", "/dev/stdout"}), 0, "to /dev/stdout");
        row("output: --pdf to a pipe, by /dev/stdout", "both", "",
            report("timeline", {"--pdf", "/dev/stdout"}), 0, "%PDF-");
        row("output: a pipe nobody reads", "both", "pipe",
            report("timeline", {"--pdf", "{root}/pipe"}), 1, "nothing reads from it");
        row("input: a pipe as the plan", "both", "pipe",
            {"import-project", "--data", "{data}", "--xml", "{root}/pipe"}, 1, "is a pipe");
        // A sheet is read only as the one file of its name.
        row("sheet: a second name of a file outside", "folder",
            "sheet is a second name of a file outside", mergeCrew, 1, "has 2 names");
        row("sheet: a second name of another member's sheet", "folder",
            "second name of another member's sheet",
            {"merge-timesheets", "--data", "{data}", "--member", "Second Crew"}, 1, "has 2 names");
        row("sheet: a link to another member's sheet", "folder", "link to another member's sheet",
            {"merge-timesheets", "--data", "{data}", "--member", "Second Crew"}, 1,
            "is a link to Site Crew.db");
        // Passwords, whatever libpq says and however the location is written.
        row("location: libpq quotes the password it cannot read", "folder", "",
            mergeCosts("postgresql://vok:Secret1%zz@127.0.0.1:9/vok"), 1,
            "is not a valid PostgreSQL location");
        row("location: keyword words with a password", "folder", "",
            mergeCosts("host=127.0.0.1 port=9 dbname=vok password=Secret1"), 1, "holds a password");
        row("location: the scheme in capitals", "folder", "",
            mergeCosts("POSTGRESQL://vok:Secret1@127.0.0.1:9/vok"), 1, "holds a password");
        row("location: a password holding '@'", "folder", "",
            mergeCosts("postgresql://vok:Pa@Secret1@127.0.0.1:9/vok"), 1, "holds a password");
        row("location: copy-data to the scheme in capitals makes no folder", "folder", "",
            {"copy-data", "--from", "{data}", "--to", "POSTGRESQL://vok:Secret1@127.0.0.1:9/vok"},
            1, "holds a password");
        row("location: copy-data to another program's scheme makes no folder", "folder", "",
            {"copy-data", "--from", "{data}", "--to", "mysql://vok@127.0.0.1/vok"}, 1,
            "is not a data location Vok knows");
        // What reaches the terminal stays on its line.
        row("terminal: a line feed in a stored name", "both", "line feed in a name",
            {"document", "--data", "{data}", "--project", "Office Move\nFAKE line", "--odt",
             "{root}/summary.odt"},
            0, "Wrote Project Office Move\\nFAKE line");
        row("terminal: a server's warning with escapes", "server", "server warns with escapes",
            {"copy-project", "--data", "{data}", "--project", project}, 0,
            "the data server says: WARNING:  Evil\\x1b[2J\\rtrigger\\nFAKE");
        // Small plans that once cost minutes or gigabytes, and dates Vok cannot keep.
        const auto import = [](const QStringList& more = {}) {
            return QStringList{QStringLiteral("import-project"), QStringLiteral("--data"),
                               QStringLiteral("{data}"), QStringLiteral("--xml"),
                               QStringLiteral("{root}/plan.xml")} +
                   more;
        };
        row("plan: a task lasting 17179869000 hours", "both", "plan: lasting for ever", import(), 1,
            "task UID 7 'Pour' (line 5) starts on 2024-03-04 and lasts 'PT17179869000H'");
        row("plan: outline levels of a hundred million", "both", "plan: nested deep", import(), 0,
            "2 task(s) with an outline level outside 0 to 100 taken at the nearest of them: task "
            "UID 3 'Deeper' (line 7)");
        row("plan: a date in the year 0", "both", "plan: year 0", import(), 1,
            "the Start of task UID 7 'Pour' (line 5) is '0000-03-01T08:00:00', outside the years "
            "0001 to 9999");
        row("plan: a finish after the year 9999", "both", "plan: ending after 9999", import(), 1,
            "the Finish of task UID 7 'Pour' (line 5) is '10000-01-01T17:00:00'");
        row("plan: more work than a number holds", "both", "plan: too much work", import(), 1,
            "the Work of task UID 7 'Pour' (line 5) is 'PT100000000000000000000H', too large a "
            "number");
        row("plan: a title that looks like a project's name", "both", "plan: a look-alike name",
            import(), 1, "a project named 'Office Move' exists already");
        row("plan: a name given with a blank after it", "both", "plan: plain",
            import({QStringLiteral("--project"), QStringLiteral("Office Move ")}), 1,
            "a project named 'Office Move' exists already");
        // The engine settings never keep vokctl from running.
        row("engine settings: empty", "folder", "empty engine settings", {"init", "{root}/new"}, 0,
            "written afresh");
        row("engine settings: junk", "folder", "junk engine settings", {"init", "{root}/new"}, 0,
            "written afresh");
        row("engine settings: a folder in their place", "folder", "engine settings are a folder",
            {"init", "{root}/new"}, 0, "unreadable");
        row("engine settings: a pipe in their place", "folder", "engine settings are a pipe",
            {"init", "{root}/new"}, 0, "unreadable");
    }
    void hostileInputIsRefusedAndChangesNothing() {
        QFETCH(QString, engines);
        QFETCH(QString, setup);
        QFETCH(QStringList, args);
        QFETCH(bool, smallFiles);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        if (engines != QLatin1String("both") &&
            (engines == QLatin1String("server")) != Engines::isServer())
            QSKIP("a row of the other engine");
        prepare(setup);
        if (QTest::currentTestFailed())
            return;
        for (QString& a : args)
            a.replace(QLatin1String("{data}"), data).replace(QLatin1String("{root}"), root());
        const QStringList before = fingerprint();

        // A file size limit stands for a disk that fills up half way. Run in the test's folder:
        // a location taken for a folder would be made there.
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QElapsedTimer clock;
        clock.start();
        const ProgramRun r =
            smallFiles ? ProgramRun::of(QStringLiteral("/bin/bash"),
                                        QStringList{QStringLiteral("-c"),
                                                    QStringLiteral("ulimit -f 8; trap '' XFSZ; "
                                                                   "exec \"$0\" \"$@\""),
                                                    QStringLiteral(VOKCTL)} +
                                            args,
                                        environment, root())
                       : ProgramRun::of(QStringLiteral(VOKCTL), args, environment, root());
        // Nothing waits on a pipe, and no small input costs minutes.
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        const QString said = r.out + r.err;
        if (qEnvironmentVariableIsSet("VOK_SHOW_MESSAGES"))
            qInfo("%s", qPrintable(said));
        QVERIFY2(r.status == exitCode,
                 qPrintable(QString::number(r.status) + QLatin1Char(' ') + said));
        QVERIFY2(said.contains(says), qPrintable(said));
        // Nothing that acts on a terminal or hides how a text reads, and no password; an output
        // sent to standard output is the file's own bytes.
        const QString shown = args.contains(QLatin1String("/dev/stdout")) ? r.err : said;
        for (const QString& never :
             {QStringLiteral("Secret1"), QStringLiteral("\x1b"), QStringLiteral("\r"),
              QString(QChar(0x202e)), QStringLiteral("\nFAKE"), QStringLiteral("%zz")})
            QVERIFY2(!shown.contains(never), qPrintable(said));
        if (exitCode != 0)
            QCOMPARE(fingerprint(), before);

        if (setup == QLatin1String("formula names")) {
            const QString csv = fileText(inRoot(QStringLiteral("rows.csv")));
            QVERIFY2(csv.contains(QLatin1String("\"'=HYPERLINK(")), qPrintable(csv));
            static const QRegularExpression formula(QStringLiteral("(^|,)\"?[=+@-]"),
                                                    QRegularExpression::MultilineOption);
            QVERIFY2(!formula.match(csv).hasMatch(), qPrintable(csv));
        } else if (setup.contains(QLatin1String("engine settings")) &&
                   !setup.startsWith(QLatin1String("engine settings are"))) {
            QVERIFY(fileText(inRoot(QStringLiteral("engine.cfg")))
                        .contains(QLatin1String("LOCAL SHARE=True")));
        }
    }

    // A crash between the rename and the data reaching the disk would leave an empty file where a
    // good one was: the new file is synced before it takes the target's name, and the folder
    // after. The calls are watched by a library preloaded into vokctl.
    void aFileIsOnDiskBeforeItTakesItsName() {
        const QString log = inRoot(QStringLiteral("calls.log"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CALLORDER));
        environment.insert(QStringLiteral("VOK_CALL_LOG"), log);
        environment.insert(QStringLiteral("VOK_CALL_MATCH"), QStringLiteral("out.pdf"));
        // Twice: a new file, and one that replaces the first.
        for (int run = 0; run < 2; ++run) {
            QFile::remove(log);
            const ProgramRun r = ProgramRun::of(
                QStringLiteral(VOKCTL),
                {QStringLiteral("report"), QStringLiteral("layout"), QStringLiteral("--data"), data,
                 QStringLiteral("--project"), project, QStringLiteral("--pdf"),
                 inRoot(QStringLiteral("out.pdf"))},
                environment);
            QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
            const QStringList calls = fileText(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const qsizetype renamed = calls.indexOf(
                QRegularExpression(QStringLiteral("^rename \\.out\\.pdf\\.\\S+ out\\.pdf$")));
            QVERIFY2(renamed > 0, qPrintable(calls.join(QLatin1Char('\n'))));
            const QString temporary = calls[renamed].section(QLatin1Char(' '), 1, 1);
            const qsizetype opened = calls.indexOf(QRegularExpression(
                QStringLiteral("^open \\d+ %1$").arg(QRegularExpression::escape(temporary))));
            QVERIFY2(opened >= 0 && opened < renamed, qPrintable(calls.join(QLatin1Char('\n'))));
            const QString fd = calls[opened].section(QLatin1Char(' '), 1, 1);
            const qsizetype synced = calls.indexOf(QStringLiteral("fsync ") + fd, opened);
            const qsizetype closed = calls.indexOf(QStringLiteral("close ") + fd, opened);
            QVERIFY2(synced > opened && synced < closed && closed < renamed,
                     qPrintable(calls.join(QLatin1Char('\n'))));
            QVERIFY2(calls.indexOf(QRegularExpression(QStringLiteral("fsync \\d+")), renamed) >
                         renamed,
                     qPrintable(calls.join(QLatin1Char('\n'))));
        }
    }

    // Another program may leave bytes in a text field that are no UTF-8, or a BLOB: the record is
    // saved like any other, the bytes stay as they were, and they show as replacement marks.
    void aRecordHoldingBytesVokCannotReadIsSaved_data() {
        QTest::addColumn<QString>("stored"); // an SQL value
        QTest::addColumn<QString>("kind");
        QTest::newRow("text that is no UTF-8")
            << QStringLiteral("CAST(X'41FF42' AS TEXT)") << QStringLiteral("text");
        QTest::newRow("a BLOB") << QStringLiteral("X'41FF42'") << QStringLiteral("blob");
        QTest::newRow("a BLOB of UTF-8 text")
            << QStringLiteral("X'414242'") << QStringLiteral("blob");
    }
    void aRecordHoldingBytesVokCannotReadIsSaved() {
        VOK_FOLDER_ONLY("a server keeps only UTF-8 text in a text column");
        QFETCH(QString, stored);
        QFETCH(QString, kind);
        sql(QStringLiteral("UPDATE projects SET Zel_client = %1 WHERE Zel_project = ?").arg(stored),
            {project});
        vok::Store store;
        store.setParams({QStringLiteral("path=") + data});
        {
            vok::Table t(&store, QStringLiteral("projects.DB"));
            t.setTableName(QStringLiteral("projects.DB"));
            t.setFieldDefs(Schema::table(QStringLiteral("projects.DB")).fields);
            t.open();
            QVERIFY(t.locate(QStringLiteral("Zel_project"), project));
            if (kind == QLatin1String("text") || stored.contains(QLatin1String("FF")))
                QCOMPARE(t.fieldByName(QStringLiteral("Zel_client")).asString(),
                         QStringLiteral("A") + QChar(0xfffd) + QStringLiteral("B"));
            t.edit();
            t.fieldByName(QStringLiteral("Zel_leader")).setAsString(QStringLiteral("Ana"));
            t.post();
        }
        QSqlQuery q = store.exec(QStringLiteral("SELECT hex(Zel_client), typeof(Zel_client), "
                                                "Zel_leader FROM projects WHERE Zel_project = ?"),
                                 {project});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), stored.section(QLatin1Char('\''), 1, 1));
        QCOMPARE(q.value(1).toString(), kind);
        QCOMPARE(q.value(2).toString(), QStringLiteral("Ana"));
    }
};

int runHardeningTests(int argc, char** argv) {
    TestHardening t;
    return QTest::qExec(&t, argc, argv);
}

#include "hardeningtest.moc"
