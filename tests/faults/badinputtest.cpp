// What a user can give Vok that it cannot use: member names that cannot name a file, texts that
// are no date or number in the entry windows, unreadable values in the files a merge reads, and
// data folders that are broken, foreign, missing or read-only. Each gives a clear message, through
// every way the user can give it, and changes nothing. doc/what-happens-when.md lists the
// outcomes.
#include "app/storageconfiguration.h"
#include "costs/costentrywindow.h"
#include "costs/costupdatedialog.h"
#include "data/projectdata.h"
#include "faultfolder.h"
#include "faultsuites.h"
#include "framework/dataset/store.h"
#include "framework/ui/messages.h"
#include "framework/ui/modal.h"
#include "framework/widgets/dbdateedit.h"
#include "framework/widgets/dbedit.h"
#include "support/testenvironment.h"
#include "timesheets/memberpickdialog.h"
#include "timesheets/timesheetentrywindow.h"
#include "timesheets/timesheetupdatedialog.h"
#include "ui/main/mainwindow.h"
#include "ui/main/treecontroller.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>
#include <unistd.h>

using vok::DBNavigator;
using vok::Messages;

namespace {

const QString crew = FaultFolder::memberName(1); // has a file of three lines

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    QString dir;
    QList<Messages::Request> shown;

    // Every file under the test's root (the data folder and what lies beside it) with a digest of
    // its content: what "nothing changed" compares.
    QStringList fingerprint() const {
        QStringList out;
        QDirIterator it(env->root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String("engine.cfg")) || path.contains(QLatin1String("/etc/")))
                continue;
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out << path + QLatin1Char(' ') +
                       QString::fromLatin1(
                           QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
        }
        out.sort();
        return out;
    }

    // Sets a value of line 2 of a file, as a foreign tool or a damaged disk would leave it.
    void spoil(const QString& table, const QString& column, const QVariant& value) {
        vok::Store store;
        store.setParams({QStringLiteral("path=") + dir});
        vok::TableRef ref;
        if (table == QLatin1String("Costentry"))
            ref = vok::TableRef(QStringLiteral("main"), table);
        else
            ref = store.resolve(table);
        store.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 "
                                  "ORDER BY rowid LIMIT 1 OFFSET 1)")
                       .arg(ref.sql(), column),
                   {value});
        store.release(ref);
    }

    // A database file of another program in place of `file`.
    void foreignDatabase(const QString& file) {
        QFile::remove(file);
        const QString name = QStringLiteral("foreign");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE recipes (name TEXT, minutes REAL)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    static void junk(const QString& file) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, '\x5a'));
    }

    struct Run {
        int exitCode = -1;
        QString err;
    };
    static Run vokctl(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(VOKCTL), args);
        Run r;
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
            r.exitCode = p.exitCode();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // Every message each way of giving the input showed, or an error of vokctl, in order.
    QStringList messages;
    void heard(const QString& way, const QString& text) {
        messages << way + QStringLiteral(": ") + text;
    }
    void vokctlSays(const QString& way, const QStringList& args) {
        const Run r = vokctl(args);
        if (r.exitCode == 0)
            heard(way, QStringLiteral("<success>"));
        else
            heard(way, r.err.trimmed());
    }
    void windowSays(const QString& way) {
        if (shown.isEmpty())
            heard(way, QStringLiteral("<nothing>"));
        for (const Messages::Request& r : std::as_const(shown))
            heard(way, r.text);
        shown.clear();
    }

    ProjectData* connected(ProjectData& dm) {
        dm.DataPath = dir;
        dm.connectTo(dir);
        for (vok::Table* t : {dm.projects, dm.Major, dm.Action, dm.Members})
            t->open();
        return &dm;
    }

    // "Select a Member" and "Ok" on the member; the entry window must not open.
    void selectMember(const QString& member) {
        ProjectData dm;
        connected(dm);
        TimeSheetEntryWindow entryWindow(&dm);
        MemberPickDialog memberPick(&dm, &entryWindow);
        QAction item;
        memberPick.connectMenu(&item);
        bool entryShown = false;
        vok::Modal::setHandler([&](QDialog* d) {
            if (d == &entryWindow) {
                entryShown = true;
                return 0;
            }
            memberPick.MemberName->setCurrentIndex(memberPick.MemberName->findText(member));
            memberPick.okClicked();
            return memberPick.result();
        });
        item.trigger();
        vok::Modal::setHandler({});
        windowSays(QStringLiteral("Select a Member"));
        if (entryShown)
            heard(QStringLiteral("Select a Member"), QStringLiteral("<entry window shown>"));
    }

    // "Update Time Sheets" with that member chosen.
    void updateTimeSheets(const QString& member) {
        ProjectData dm;
        connected(dm);
        TimeSheetUpdateDialog timeSheetUpdate(&dm);
        QAction item;
        timeSheetUpdate.connectMenu(&item);
        vok::Modal::setHandler([&](QDialog*) {
            for (QListWidgetItem* i :
                 timeSheetUpdate.memberList->findItems(member, Qt::MatchExactly))
                i->setSelected(true);
            timeSheetUpdate.updateClicked();
            return timeSheetUpdate.result();
        });
        item.trigger();
        vok::Modal::setHandler({});
        windowSays(QStringLiteral("Update Time Sheets"));
    }

    void updateCosts() {
        ProjectData dm;
        connected(dm);
        CostUpdateDialog costUpdate(&dm);
        costUpdate.show();
        costUpdate.updateClicked();
        windowSays(QStringLiteral("Update Cost Entries"));
    }

    // Insert in the entry window, the text typed into a field, then Post.
    void typeIntoEntryWindow(const QString& window, const QString& field, const QString& text) {
        ProjectData dm;
        connected(dm);
        std::unique_ptr<EntryWindow> form;
        if (window == QLatin1String("time sheet")) {
            dm.MemberTS->setTableName(crew + QStringLiteral(".db"));
            form = std::make_unique<TimeSheetEntryWindow>(&dm);
        } else {
            form = std::make_unique<CostEntryWindow>(&dm);
        }
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(form->navigator->button(DBNavigator::Button::Insert), Qt::LeftButton);
        vok::DBEdit* edit = field == QLatin1String("Date from") ? form->fromEdit
                            : field == QLatin1String("Date to") ? form->toEdit
                                                                : form->quantityEdit;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::mouseClick(form->navigator->button(DBNavigator::Button::Post), Qt::LeftButton);
        windowSays(window + QStringLiteral(" entry, Post"));
        QTest::mouseClick(form->navigator->button(DBNavigator::Button::Cancel), Qt::LeftButton);
        form->close();
    }

    // The main window started on the folder (or another location), then "Add a Project".
    void startAndAdd(const QString& location = {}) {
        env->writeSettings(location.isEmpty() ? dir : location, QStringLiteral("0"));
        ProjectData dm;
        MainWindow form;
        form.setDataModule(&dm);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        windowSays(QStringLiteral("Vok starting"));
        form.addProjectAction->trigger();
        windowSays(QStringLiteral("Add a Project"));
        if (form.tree->isAdding())
            heard(QStringLiteral("Add a Project"), QStringLiteral("<Ok and Cancel shown>"));
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<TestEnvironment>();
        StorageConfiguration::writeEntries();
        dir = QDir(env->root()).filePath(QStringLiteral("data"));
        FaultFolder::create(dir, 2, 1);
        FaultFolder::writeMemberLines(dir, crew, 3, QStringLiteral("m"), 2);
        FaultFolder::writeCostLines(dir, 3, QStringLiteral("c"), 2);
        shown.clear();
        messages.clear();
        Messages::setHandler([this](const Messages::Request& r) {
            shown << r;
            return QMessageBox::Ok;
        });
    }

    void cleanup() {
        Messages::setHandler({});
        vok::Modal::setHandler({});
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.reset();
    }

    void badInputGivesAClearMessageAndChangesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("where"); // a field, a column or what is wrong
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("says"); // in every message
        const auto row = [](const char* tag, const char* kind, const char* where,
                            const QString& input, const char* says) {
            QTest::newRow(tag) << QString::fromLatin1(kind) << QString::fromLatin1(where) << input
                               << QString::fromUtf8(says);
        };
        // Member names, as the members table may hold them.
        row("member: /", "member", "", QStringLiteral("/"), "the character '/'");
        row("member: ..", "member", "", QStringLiteral(".."), "it holds \"..\"");
        row("member: NUL", "member", "", QStringLiteral("Site") + QChar(0) + QStringLiteral("Crew"),
            "control character");
        row("member: 300 characters", "member", "", QString(300, QLatin1Char('x')), "too long");
        row("member: blanks", "member", "", QStringLiteral("   "), "more than blanks");
        row("member: a shared table", "member", "", QStringLiteral("Projects"), "shared table");
        row("member: the engine's own table", "member", "", QStringLiteral("sqlite_sequence"),
            "sqlite_");
        row("member: not a member", "not a member", "", QStringLiteral("Nobody"),
            "\"Nobody\" is not a team member.");
        // Texts typed into the entry windows, then Post.
        for (const char* window : {"time sheet", "cost"}) {
            const QByteArray w(window);
            for (const char* field : {"Date from", "Date to"}) {
                for (const char* text :
                     {"abc", "02/30/2024", "13/01/2024", "2024-02-30", "1e308"}) {
                    const QByteArray tag = w + ": " + field + " " + text;
                    row(tag.constData(), window, field, QString::fromLatin1(text),
                        "is not a valid date");
                }
            }
            const char* quantity = w == "cost" ? "Amount" : "Hours";
            for (const auto& [text, says] :
                 {std::pair{"abc", "'abc' is not a valid floating point value"},
                  std::pair{"7,5", "'7,5' is not a valid floating point value"},
                  std::pair{"nan", "'nan' is not a valid floating point value"},
                  std::pair{"-inf", "'-inf' is not a valid floating point value"},
                  std::pair{"1e308", "'1e308' is too large a number"},
                  std::pair{"1e999", "'1e999' is not a valid floating point value"}}) {
                const QByteArray tag = w + ": " + quantity + " " + text;
                row(tag.constData(), window, quantity, QString::fromLatin1(text), says);
            }
        }
        // Values a member's file or the cost entry file may hold, written by another program.
        row("member file: Hours text", "member file", "MemberTS_Hours", QStringLiteral("abc"),
            "Crew 1.db, line 2, column \"Hours\" (MemberTS_Hours): 'abc' is not a number.");
        row("member file: Hours infinite", "member file", "MemberTS_Hours",
            QStringLiteral("Infinity"),
            "Crew 1.db, line 2, column \"Hours\" (MemberTS_Hours): 'Infinity' is not a number.");
        row("member file: Date from", "member file", "MemberTS_Date_from",
            QStringLiteral("05.02.2024"),
            "Crew 1.db, line 2, column \"Date from\" (MemberTS_Date_from): '05.02.2024' is not a "
            "date.");
        row("member file: Date to", "member file", "MemberTS_Date_to", QStringLiteral("2024-02-30"),
            "Crew 1.db, line 2, column \"Date to\" (MemberTS_Date_to): '2024-02-30' is not a "
            "date.");
        row("member file: another program's table", "member file", "foreign", QString(),
            "Crew 1.db cannot be opened as a time sheet");
        row("member file: no database", "member file", "junk", QString(),
            "Crew 1.db cannot be opened as a time sheet");
        row("cost entry file: Amount", "cost file", "Cost_Amount", QStringLiteral("1,5"),
            "Costentry in vok.sqlite, line 2, column \"Amount\" (Cost_Amount): '1,5' is not a "
            "number.");
        row("cost entry file: Date from", "cost file", "Cost_Date_from", QStringLiteral("soon"),
            "Costentry in vok.sqlite, line 2, column \"Date from\" (Cost_Date_from): 'soon' is not "
            "a date.");
        // The data folder.
        row("folder: vok.sqlite damaged", "folder", "junk", QString(), "is not a database");
        row("folder: vok.sqlite of another program", "folder", "foreign", QString(),
            "holds no Vok data");
        row("folder: missing", "folder", "missing", QString(), "does not exist");
        row("folder: read-only", "folder", "read-only", QString(), "readonly");
        row("folder: an empty database file", "folder", "empty", QString(), "holds no Vok data");
        // Locations that hold a password: refused, and the password never shown.
        row("location: a password in the URI", "location", "",
            QStringLiteral("postgresql://vok:Secret1@127.0.0.1:9/vok"), "holds a password");
        row("location: a password parameter", "location", "",
            QStringLiteral("postgresql://vok@127.0.0.1:9/vok?password=Secret1"),
            "holds a password");
        row("location: unreadable, with a password", "location", "",
            QStringLiteral("postgresql://vok:Secret1@[::1/vok"), "not a valid PostgreSQL location");
    }
    void badInputGivesAClearMessageAndChangesNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, where);
        QFETCH(QString, input);
        QFETCH(QString, says);
        const QStringList data{QStringLiteral("--data"), dir};
        if (kind == QLatin1String("member")) {
            vok::Store store;
            store.setParams({QStringLiteral("path=") + dir});
            store.exec(QStringLiteral("INSERT INTO members (Member_name) VALUES (?)"), {input});
        } else if (kind == QLatin1String("member file")) {
            const QString file = QDir(dir).filePath(crew + QStringLiteral(".db"));
            if (where == QLatin1String("foreign"))
                foreignDatabase(file);
            else if (where == QLatin1String("junk"))
                junk(file);
            else
                spoil(crew + QStringLiteral(".db"), where, input);
        } else if (kind == QLatin1String("cost file")) {
            spoil(QStringLiteral("Costentry"), where, input);
        } else if (kind == QLatin1String("folder")) {
            const QString db = QDir(dir).filePath(QLatin1String(vok::Store::DatabaseFile));
            if (where == QLatin1String("junk"))
                junk(db);
            else if (where == QLatin1String("foreign"))
                foreignDatabase(db);
            else if (where == QLatin1String("missing"))
                QVERIFY(QDir(dir).removeRecursively());
            else if (where == QLatin1String("empty"))
                QVERIFY(QFile::resize(db, 0));
            else if (::geteuid() == 0)
                QSKIP("the superuser writes into read-only folders");
            else
                QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QStringList before = fingerprint();

        if (kind == QLatin1String("member")) {
            selectMember(input);
            updateTimeSheets(input);
            if (!input.contains(QChar(0))) // a command line cannot carry it
                vokctlSays(QStringLiteral("vokctl"),
                           QStringList{QStringLiteral("merge-timesheets")} + data +
                               QStringList{QStringLiteral("--member"), input});
        } else if (kind == QLatin1String("not a member")) {
            vokctlSays(QStringLiteral("vokctl"),
                       QStringList{QStringLiteral("merge-timesheets")} + data +
                           QStringList{QStringLiteral("--member"), input});
        } else if (kind == QLatin1String("time sheet") || kind == QLatin1String("cost")) {
            typeIntoEntryWindow(kind, where, input);
        } else if (kind == QLatin1String("member file")) {
            if (where == QLatin1String("foreign") || where == QLatin1String("junk"))
                selectMember(crew);
            updateTimeSheets(crew);
            vokctlSays(QStringLiteral("vokctl"), QStringList{QStringLiteral("merge-timesheets")} +
                                                     data + QStringList{QStringLiteral("--all")});
        } else if (kind == QLatin1String("location")) {
            vokctlSays(QStringLiteral("vokctl"),
                       QStringList{QStringLiteral("merge-costs"), QStringLiteral("--data"), input});
            startAndAdd(input);
        } else if (kind == QLatin1String("cost file")) {
            updateCosts();
            vokctlSays(QStringLiteral("vokctl"), QStringList{QStringLiteral("merge-costs")} + data);
        } else {
            vokctlSays(QStringLiteral("vokctl merge-timesheets"),
                       QStringList{QStringLiteral("merge-timesheets")} + data +
                           QStringList{QStringLiteral("--all")});
            vokctlSays(QStringLiteral("vokctl merge-costs"),
                       QStringList{QStringLiteral("merge-costs")} + data);
            if (where != QLatin1String("read-only"))
                startAndAdd();
        }

        QVERIFY(!messages.isEmpty());
        if (qEnvironmentVariableIsSet("VOK_SHOW_MESSAGES"))
            qInfo("%s", qPrintable(messages.join(QLatin1Char('\n'))));
        for (const QString& m : std::as_const(messages)) {
            // "Add a Project" in a folder that could not be opened says so in its own words.
            const bool add = m.startsWith(QLatin1String("Add a Project: "));
            QVERIFY2(m.contains(add ? QStringLiteral("no data folder open") : says),
                     qPrintable(messages.join(QLatin1Char('\n'))));
            QVERIFY2(!m.contains(QLatin1String("Secret1")), qPrintable(m));
        }
        QCOMPARE(fingerprint(), before);
    }
};

int runBadInputTests(int argc, char** argv) {
    TestBadInput t;
    return QTest::qExec(&t, argc, argv);
}

#include "badinputtest.moc"
