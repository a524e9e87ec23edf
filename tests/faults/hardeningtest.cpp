// What a hostile or careless user can give vokctl through stored names, locations and output
// paths: none of it may reach outside the data folder, replace the data, show a password, drive
// the terminal or report a failed write as a success. Each row runs vokctl as a script would and
// says what it must answer; a refusal changes no file. Rows that depend on the engine run on
// both; those about a folder's files only on SQLite.
#include "faultsuites.h"
#include "framework/dataset/store.h"
#include "support/engines.h"
#include "support/programrun.h"
#include "support/testenvironment.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <unistd.h>

namespace {

const QString project = QStringLiteral("Office Move");
const QString crew = QStringLiteral("Site Crew");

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
        }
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
        // The engine settings never keep vokctl from running.
        row("engine settings: empty", "folder", "empty engine settings", {"init", "{root}/new"}, 0,
            "written afresh");
        row("engine settings: junk", "folder", "junk engine settings", {"init", "{root}/new"}, 0,
            "written afresh");
        row("engine settings: a folder in their place", "folder", "engine settings are a folder",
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

        // A file size limit stands for a disk that fills up half way.
        const ProgramRun r =
            smallFiles ? ProgramRun::of(QStringLiteral("/bin/bash"),
                                        QStringList{QStringLiteral("-c"),
                                                    QStringLiteral("ulimit -f 8; trap '' XFSZ; "
                                                                   "exec \"$0\" \"$@\""),
                                                    QStringLiteral(VOKCTL)} +
                                            args)
                       : ProgramRun::of(QStringLiteral(VOKCTL), args);
        const QString said = r.out + r.err;
        if (qEnvironmentVariableIsSet("VOK_SHOW_MESSAGES"))
            qInfo("%s", qPrintable(said));
        QVERIFY2(r.status == exitCode,
                 qPrintable(QString::number(r.status) + QLatin1Char(' ') + said));
        QVERIFY2(said.contains(says), qPrintable(said));
        // Nothing that acts on a terminal or hides how a text reads, and no password.
        for (const QString& never : {QStringLiteral("Secret1"), QStringLiteral("\x1b"),
                                     QStringLiteral("\r"), QString(QChar(0x202e))})
            QVERIFY2(!said.contains(never), qPrintable(said));
        if (exitCode != 0)
            QCOMPARE(fingerprint(), before);

        if (setup == QLatin1String("formula names")) {
            const QString csv = fileText(inRoot(QStringLiteral("rows.csv")));
            QVERIFY2(csv.contains(QLatin1String("\"'=HYPERLINK(")), qPrintable(csv));
            static const QRegularExpression formula(QStringLiteral("(^|,)\"?[=+@-]"),
                                                    QRegularExpression::MultilineOption);
            QVERIFY2(!formula.match(csv).hasMatch(), qPrintable(csv));
        } else if (setup.contains(QLatin1String("engine settings")) &&
                   setup != QLatin1String("engine settings are a folder")) {
            QVERIFY(fileText(inRoot(QStringLiteral("engine.cfg")))
                        .contains(QLatin1String("LOCAL SHARE=True")));
        }
    }
};

int runHardeningTests(int argc, char** argv) {
    TestHardening t;
    return QTest::qExec(&t, argc, argv);
}

#include "hardeningtest.moc"
