// varnel-server-front: serves BaseX's REST subset and RESTXQ modules over HTTP on the loopback
// interface, talking to basexserver through its client protocol.
#include "credentialCheck.h"
#include "databasePins.h"
#include "frontContext.h"
#include "httpServer.h"
#include "restService.h"
#include "restxqService.h"
#include "sessionPool.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
// Reads key=value lines, skipping lines without "=" or starting with "#", and trims keys and
// values. A later user= or password= line overrides an earlier one. The result is false when the
// file cannot be opened or when either value ends up empty.
bool readCredentials(const QString& file, QString* user, QString* password)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        const int eq = line.indexOf('=');
        if (eq < 0 || line.startsWith('#'))
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QString value = QString::fromUtf8(line.mid(eq + 1).trimmed());
        if (key == "user")
            *user = value;
        else if (key == "password")
            *password = value;
    }
    return !user->isEmpty() && !password->isEmpty();
}

// Signals only write to a pipe; the event loop reads it and quits (nothing else is safe in a
// signal handler).
int signalPipe[2] = {-1, -1};
// Any byte written wakes the notifier; its value is never read, and a failed write is ignored.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnel-server-front"));
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("HTTP front (REST and RESTXQ) for a local BaseX server."));
    cl.addHelpOption();
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("HTTP port (0: any free port)."), QStringLiteral("n"), QStringLiteral("8984"));
    QCommandLineOption bxPort(QStringLiteral("basex-port"), QStringLiteral("Client port of basexserver."), QStringLiteral("n"), QStringLiteral("1984"));
    QCommandLineOption webapp(QStringLiteral("webapp"), QStringLiteral("Folder of RESTXQ modules and static files."), QStringLiteral("dir"));
    QCommandLineOption creds(QStringLiteral("credentials"), QStringLiteral("File with user=… and password=… of the BaseX administrator."), QStringLiteral("file"));
    QCommandLineOption maxBody(QStringLiteral("max-body"), QStringLiteral("Largest accepted request body in bytes."), QStringLiteral("bytes"), QString::number(256 * 1024 * 1024));
    QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Time limit of one request in seconds."), QStringLiteral("s"), QStringLiteral("60"));
    QCommandLineOption portFile(QStringLiteral("port-file"), QStringLiteral("Write the port listened on to this file."), QStringLiteral("file"));
    QCommandLineOption anonBody(QStringLiteral("anonymous-max-body"), QStringLiteral("Largest body of a request without credentials."),
                                QStringLiteral("bytes"), QString::number(1024 * 1024));
    QCommandLineOption budget(QStringLiteral("body-budget"), QStringLiteral("Request bytes held for all connections at once."),
                              QStringLiteral("bytes"), QString::number(512LL * 1024 * 1024));
    QCommandLineOption headTimeout(QStringLiteral("head-timeout"), QStringLiteral("Seconds a request header may take to arrive."),
                                   QStringLiteral("s"), QStringLiteral("10"));
    QCommandLineOption maxConnections(QStringLiteral("max-connections"), QStringLiteral("Open connections at most."),
                                      QStringLiteral("n"), QStringLiteral("256"));
    QCommandLineOption siteTimeout(QStringLiteral("site-timeout"),
                                   QStringLiteral("Time limit in seconds of routes of web sites (modules outside vrn/)."),
                                   QStringLiteral("s"), QStringLiteral("15"));
    QCommandLineOption maxQueries(QStringLiteral("max-queries"), QStringLiteral("User queries running at once, in all."),
                                  QStringLiteral("n"), QStringLiteral("8"));
    QCommandLineOption maxUserQueries(QStringLiteral("max-user-queries"), QStringLiteral("User queries running at once, per user."),
                                      QStringLiteral("n"), QStringLiteral("4"));
    cl.addOptions({port, bxPort, webapp, creds, maxBody, timeout, portFile, anonBody, budget, headTimeout, maxConnections,
                   siteTimeout, maxQueries, maxUserQueries});
    cl.process(app);

    FrontContext ctx;
    // Missing or unreadable credentials exit with code 2, and the start-up failures below with 1.
    if (!cl.isSet(creds) || !readCredentials(cl.value(creds), &ctx.adminUser, &ctx.adminPassword)) {
        std::fprintf(stderr, "varnel-server-front: --credentials must name a readable file with user= and password=.\n");
        return 2;
    }
    // The webapp folder defaults to "webapp" relative to the working directory and is created when
    // missing.
    ctx.webappDir = QDir(cl.isSet(webapp) ? cl.value(webapp) : QStringLiteral("webapp")).absolutePath();
    QDir().mkpath(ctx.webappDir);
    // Limits are clamped: the site timeout never exceeds the request timeout, and the per-user
    // query count never exceeds the total. For example, --max-user-queries 10 with --max-queries 8
    // gives 8.
    ctx.requestTimeoutSec = qMax(1, cl.value(timeout).toInt());
    ctx.siteTimeoutSec = qBound(1, cl.value(siteTimeout).toInt(), ctx.requestTimeoutSec);
    ctx.maxQueries = qMax(1, cl.value(maxQueries).toInt());
    ctx.maxUserQueries = qBound(1, cl.value(maxUserQueries).toInt(), ctx.maxQueries);
    // The pool's timeout argument is the request limit plus 15 s, e.g. 75000 ms for the default 60
    // s; the same value goes to DatabasePins below.
    SessionPool pool(QStringLiteral("127.0.0.1"), cl.value(bxPort).toInt(), (ctx.requestTimeoutSec + 15) * 1000);
    ctx.pool = &pool;
    CredentialCheck credentials(pool, ctx.adminUser, ctx.adminPassword);
    ctx.credentials = &credentials;
    DatabasePins pins(QStringLiteral("127.0.0.1"), cl.value(bxPort).toInt(), ctx.adminUser, ctx.adminPassword, (ctx.requestTimeoutSec + 15) * 1000);
    ctx.pins = &pins;
    // databases unused for two minutes are closed, so that BaseX's own tools may drop them again
    QTimer idlePins;
    // The timer fires every 15 s on the main thread, and each tick hands closeIdle(120000) to the
    // global thread pool.
    QObject::connect(&idlePins, &QTimer::timeout, [&pins] {
        // off the thread that accepts connections: a CLOSE waits while the database is written
        QThreadPool::globalInstance()->start([&pins] { pins.closeIdle(120000); });
    });
    idlePins.start(15000);

    RestxqService restxq(ctx);
    HttpLimits limits;
    limits.maxBodyBytes = cl.value(maxBody).toLongLong();
    limits.maxAnonymousBodyBytes = cl.value(anonBody).toLongLong();
    // The shared budget is raised to at least the largest accepted body, so it is never smaller
    // than one request's allowance.
    limits.bodyBudgetBytes = qMax(cl.value(budget).toLongLong(), qint64(limits.maxBodyBytes));
    limits.headTimeoutMs = qMax(1, cl.value(headTimeout).toInt()) * 1000;
    limits.maxConnections = qMax(1, cl.value(maxConnections).toInt());
    HttpServer server([&](const HttpRequest& req) -> HttpResponse {
        // Only "/rest" and paths under "/rest/" go to the REST handler; "/restx" and every other
        // path go to RESTXQ.
        if (req.path == QLatin1String("/rest") || req.path.startsWith(QLatin1String("/rest/")))
            return handleRest(ctx, req);
        return restxq.handle(req);
    }, limits);

    // The administrator's login is checked before listening, so a wrong setup fails loudly.
    {
        // basexserver opens its port before it has run its start-up commands (which set the
        // administrator's password), so a refusal right after the start is retried for a while.
        BasexSession::LoginResult lr;
        QString err;
        std::unique_ptr<BasexSession> s;
        // Attempts run 250 ms apart for up to 30 s, and err keeps the last failure's text for the
        // message below.
        QDeadlineTimer deadline(30000);
        while (!(s = pool.acquire(ctx.adminUser, ctx.adminPassword, &lr, &err)) && !deadline.hasExpired())
            QThread::msleep(250);
        if (!s) {
            std::fprintf(stderr, "varnel-server-front: cannot log in to basexserver on port %s: %s\n",
                         qPrintable(cl.value(bxPort)), qPrintable(err));
            return 1;
        }
        pool.release(ctx.adminUser, ctx.adminPassword, std::move(s));
    }
    // warmUp runs after the login check and before listening, so no request can arrive while it
    // runs.
    restxq.warmUp();

    // Port 0 lets the system pick a port; serverPort() then reports the chosen one, which the port
    // file and the banner both use.
    if (!server.listen(QHostAddress::LocalHost, quint16(cl.value(port).toUInt()))) {
        std::fprintf(stderr, "varnel-server-front: cannot listen on 127.0.0.1:%s: %s\n", qPrintable(cl.value(port)),
                     qPrintable(server.errorString()));
        return 1;
    }
    if (cl.isSet(portFile)) {
        // QSaveFile writes a temporary file and replaces the target on commit, so a reader never
        // sees a half-written port. A file that cannot be opened is skipped silently.
        QSaveFile f(cl.value(portFile));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QByteArray::number(server.serverPort()) + '\n');
            f.commit();
        }
    }
    std::printf("varnel-server-front listening on http://127.0.0.1:%u/ (%d RESTXQ routes from %s)\n",
                unsigned(server.serverPort()), restxq.registry().routeCount(), qPrintable(ctx.webappDir));
    // The line is flushed at once so a process reading stdout learns the port without waiting for
    // buffered output.
    std::fflush(stdout);
    // If the pipe cannot be made, SIGTERM and SIGINT keep their default action.
    if (::pipe(signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
    }
    // With SIGPIPE ignored, a write to a closed peer fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    const int rc = app.exec();
    idlePins.stop();
    // Stopping the timer and draining the pool before returning keeps queued closeIdle tasks from
    // using pins after it is destroyed at the end of main.
    QThreadPool::globalInstance()->waitForDone();
    return rc;
}
