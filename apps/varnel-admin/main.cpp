// varnel-admin: server administration from the command line, with the same code as the control
// window's BaseX pages.
//
//   varnel-admin create-dictionary --server URL --admin USER --name NAME [--bulk N] [--split N]
//                                  [--lang ISO] [--profile-dir DIR] FILE
//
// The password is read from VARNEL_ADMIN_PASSWORD, else asked on the terminal without echo; it
// is never taken from the command line. Progress goes to stderr; the last line of stdout is the
// path of the profile written. The exit status is 0 only when every record of the file is on the
// server and the indexes are built.
#include "dictionaryImport.h"
#include "fileutil.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

void err(const QString& s)
{
    std::fputs((s + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// A line typed on the terminal with echo off; empty when stdin is no terminal.
QString askPassword(const QString& prompt)
{
    // Without a terminal nothing is asked and the empty result makes createDictionary stop with
    // status 2, so a script without VARNEL_ADMIN_PASSWORD never hangs waiting on stdin.
    if (!isatty(STDIN_FILENO))
        return QString();
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Echo is cleared in a copy of the current settings, and the original is kept so it can be put
    // back unchanged.
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // TCSAFLUSH also discards anything typed before the prompt, so it cannot end up in the
    // password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    char buf[1024] = {};
    // At most 1023 bytes are read; end of input leaves got false and the password empty.
    const bool got = std::fgets(buf, sizeof buf, stdin) != nullptr;
    // The old settings are restored before the result is looked at, so echo comes back even when
    // the read failed.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    // The Enter the user typed was not echoed, so the line break is written here to keep the next
    // message off the prompt line.
    std::fputs("\n", stderr);
    QString pw = got ? QString::fromLocal8Bit(buf) : QString();
    // Both endings are removed, so "secret\r\n" becomes "secret".
    while (pw.endsWith(QLatin1Char('\n')) || pw.endsWith(QLatin1Char('\r')))
        pw.chop(1);
    return pw;
}

QString duration(qint64 seconds)
{
    // Example: 125 gives "2 min 5 s"; 59 gives "59 s".
    return seconds >= 60 ? QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60) : QStringLiteral("%1 s").arg(seconds);
}

int createDictionary(const QCommandLineParser& p)
{
    // The first positional argument is the command itself, so the rest are the files; zero or two
    // files both end with status 2.
    const QStringList files = p.positionalArguments().mid(1);
    if (files.size() != 1) {
        err(QStringLiteral("create-dictionary needs exactly one TEI file (see --help)"));
        return 2;
    }
    NewDictionary d;
    d.host = p.value(QStringLiteral("server"));
    d.name = p.value(QStringLiteral("name"));
    d.adminUser = p.value(QStringLiteral("admin"));
    d.importFile = QFileInfo(files[0]).absoluteFilePath();
    d.isoLabel = p.value(QStringLiteral("lang"));
    d.splitEvery = p.value(QStringLiteral("split"));
    d.contentType = QStringLiteral("application/xml");
    d.programDir = startDir();
    bool ok = true;
    // --bulk has the default "100", so this fails only on a given value such as "abc" or "0".
    d.bulkSize = p.value(QStringLiteral("bulk")).toLongLong(&ok);
    if (!ok || d.bulkSize < 1) {
        err(QStringLiteral("--bulk takes a number of records per request (1 or more)"));
        return 2;
    }
    // The check is on the trimmed values, so an argument of blanks counts as missing.
    if (d.host.trimmed().isEmpty() || d.name.trimmed().isEmpty() || d.adminUser.trimmed().isEmpty()) {
        err(QStringLiteral("--server, --admin and --name are needed (see --help)"));
        return 2;
    }
    // An empty variable counts as unset and leads to the terminal question.
    d.adminPassword = qEnvironmentVariable("VARNEL_ADMIN_PASSWORD");
    if (d.adminPassword.isEmpty())
        d.adminPassword = askPassword(QStringLiteral("Password of %1 on %2: ").arg(d.adminUser, d.host));
    if (d.adminPassword.isEmpty()) {
        err(QStringLiteral("No password: set VARNEL_ADMIN_PASSWORD or run varnel-admin on a terminal"));
        return 2;
    }
    // Any refusal text is printed as it stands and ends the run with status 2 before a request is
    // sent.
    const QString refusal = newDictionaryRefusal(d);
    if (!refusal.isEmpty()) {
        err(refusal);
        return 2;
    }

    DictionaryImport import;
    ImportOutcome outcome;
    QElapsedTimer clock;
    clock.start();
    // Each connection has import as its context, so it ends when import goes out of scope at the
    // end of this function.
    QObject::connect(&import, &DictionaryImport::logLine, &import, [](const QString& l, bool) { err(l); });
    QObject::connect(&import, &DictionaryImport::progress, &import, [&](int position, int count) {
        const double s = clock.elapsed() / 1000.0;
        // Example: 500 of 2000 records after 10 s give 50 per second and (2000 - 500) / 50 = 30 s
        // left; at position 0 the rate is 0 and the time left is "?".
        const double rate = s > 0 ? position / s : 0;
        const QString left = rate > 0 ? duration(qint64((count - position) / rate)) : QStringLiteral("?");
        err(QStringLiteral("%1 of %2 records sent (%3 per second, about %4 left)").arg(position).arg(count).arg(rate, 0, 'f', 0).arg(left));
    });
    QObject::connect(&import, &DictionaryImport::finished, &import, [&](const ImportOutcome& o) {
        // The outcome is copied out before quit(), because exec() below returns only after this
        // handler and the code after it reads outcome.
        outcome = o;
        QCoreApplication::quit();
    });
    err(QStringLiteral("Creating dictionary ") + d.name.trimmed() + QStringLiteral(" on ") + d.host);
    // A start that fails returns before the event loop, which would otherwise wait for a finished
    // signal.
    if (!import.start(d))
        return 1;
    QCoreApplication::exec();

    for (const QString& problem : outcome.problems)
        err(problem);
    // Success needs the dictionary created and every record present; otherwise the count or the
    // import's own error is shown, with a hint to rerun when the import stopped midway.
    if (!outcome.created || outcome.present != outcome.total) {
        err(outcome.error.isEmpty() ? QStringLiteral("%1 of %2 records are on the server").arg(outcome.present).arg(outcome.total)
                                    : outcome.error);
        if (outcome.unfinished)
            err(QStringLiteral("Run the same command again to load the rest."));
        return 1;
    }
    const QString dir = p.isSet(QStringLiteral("profile-dir")) ? p.value(QStringLiteral("profile-dir"))
                                                               : startDir() + QStringLiteral("profiles");
    // Only the last part of the name is used for the file name, so "a/b" is written as "b.xml"
    // inside dir.
    const QString path = QDir(dir).absoluteFilePath(QFileInfo(d.name.trimmed()).fileName() + QStringLiteral(".xml"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A failed write does not undo the import; the status is still 1.
    if (!writeTextFile(path, outcome.profileText)) {
        err(QStringLiteral("The dictionary is on the server, but its profile could not be written to ") + path);
        return 1;
    }
    err(QStringLiteral("Dictionary %1 created: %2 records in %3").arg(d.name.trimmed()).arg(outcome.present).arg(duration(qint64(outcome.seconds))));
    // Only this line goes to stdout, which makes the profile path the last line a script reads.
    std::fputs((QDir::toNativeSeparators(path) + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnel-admin"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Server administration for varnel dictionaries.\n\n"
        "create-dictionary FILE\n"
        "  Creates dictionary NAME on the server from a TEI file as it is published (entries in\n"
        "  the body, in divs or in superEntry groups; entries without xml:id get ids), fits a\n"
        "  profile to the stored records and writes it to the profile folder. The password of\n"
        "  the administrator is read from VARNEL_ADMIN_PASSWORD or asked on the terminal.\n"
        "  Progress goes to stderr; the last line of stdout is the path of the profile.\n"
        "  Exit status 0 only when every record of the file is on the server and indexed; when\n"
        "  an import stops midway, running the same command again loads the rest."));
    p.addHelpOption();
    // These entries only describe the arguments in --help; the command word is checked after
    // parsing.
    p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create-dictionary"));
    p.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The TEI dictionary to import."));
    p.addOption({QStringLiteral("server"), QStringLiteral("The server's address, e.g. http://127.0.0.1:8984."), QStringLiteral("URL")});
    p.addOption({QStringLiteral("admin"), QStringLiteral("The server administrator's user name."), QStringLiteral("USER")});
    p.addOption({QStringLiteral("name"), QStringLiteral("The new dictionary's name (letters, digits, _ . -)."), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("bulk"), QStringLiteral("Records per request (default 100)."), QStringLiteral("N"), QStringLiteral("100")});
    p.addOption({QStringLiteral("split"), QStringLiteral("Records per entry database (default 10000)."), QStringLiteral("N"), QStringLiteral("10000")});
    p.addOption({QStringLiteral("lang"), QStringLiteral("The main language label (default: found in the records)."), QStringLiteral("ISO")});
    p.addOption({QStringLiteral("profile-dir"), QStringLiteral("Where the profile is written (default: the program's profiles folder)."),
                 QStringLiteral("DIR")});
    // process() answers --help, and also ends the program on an unknown option, before any command
    // is checked.
    p.process(app);
    const QStringList args = p.positionalArguments();
    // create-dictionary is the only command; anything else, or no command, gives status 2.
    if (args.isEmpty() || args[0] != QLatin1String("create-dictionary")) {
        err(QStringLiteral("Unknown command. Try varnel-admin --help"));
        return 2;
    }
    return createDictionary(p);
}
