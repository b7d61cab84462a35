// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_cups.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSystemPdfConfig = QStringLiteral("/etc/cups/cups-pdf.conf");
const QString kPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

QString Find(const QString& name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

bool WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A directory the print filters, which run as user lp, may use as cupsd expects it.
bool MakeDir(const QString& path, mode_t mode, bool groupLp)
{
    if (!QDir().mkpath(path))
        return false;
    const group* lp = getgrnam("lp");
    if (groupLp && (!lp || chown(path.toLocal8Bit().constData(), 0, lp->gr_gid) != 0))
        return false;
    return chmod(path.toLocal8Bit().constData(), mode) == 0;
}

} // namespace

bool PrivateCups::Start(QString* why)
{
    const QString cupsd = Find(QStringLiteral("cupsd"));
    const QString unshare = Find(QStringLiteral("unshare"));
    if (cupsd.isEmpty() || Find(QStringLiteral("lpadmin")).isEmpty() || unshare.isEmpty() ||
        !QFile::exists(kSystemPdfConfig) || !QFile::exists(kPdfPpd)) {
        *why = QStringLiteral("cups, printer-driver-cups-pdf and util-linux are needed (scripts/setup.sh)");
        return false;
    }
    // TESVALI_KEEP_CUPS=1 keeps the server's directory (configuration, logs, output) to look at.
    base_.setAutoRemove(qEnvironmentVariableIsEmpty("TESVALI_KEEP_CUPS"));
    if (!base_.isValid() || chmod(base_.path().toLocal8Bit().constData(), 0755) != 0) {
        *why = QStringLiteral("no temporary directory");
        return false;
    }
    const bool dirs = MakeDir(Path("etc"), 0755, true) && MakeDir(Path("etc/ppd"), 0755, true) &&
                      MakeDir(Path("run"), 0755, false) && MakeDir(Path("log"), 0755, false) &&
                      MakeDir(Path("out"), 0755, false) && MakeDir(Path("spool"), 0710, true) &&
                      MakeDir(Path("tmp"), 01770, true) && MakeDir(Path("cache"), 0770, true) &&
                      MakeDir(Path("state"), 0755, false) && MakeDir(Path("pdf-spool"), 0755, false);
    if (!dirs) {
        *why = QStringLiteral("cannot prepare the server's directories (is the group lp there?)");
        return false;
    }

    const QByteArray cupsdConf =
        QStringLiteral("Listen %1\n"
                       "Browsing No\n"
                       "WebInterface No\n"
                       "LogLevel info\n"
                       "DefaultAuthType None\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
            .arg(Socket())
            .toUtf8();
    const QByteArray filesConf =
        QStringLiteral(
            "ServerRoot %1\nRequestRoot %2\nCacheDir %3\nStateDir %4\nTempDir %5\n"
            "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\n"
            "AccessLog %6/access_log\nErrorLog %6/error_log\nPageLog %6/page_log\nPrintcap %7\n")
            .arg(Path("etc"), Path("spool"), Path("cache"), Path("state"), Path("tmp"), Path("log"),
                 Path("run/printcap"))
            .toUtf8();
    // cups-pdf's own settings as installed, with every place it writes moved into this server.
    QFile system(kSystemPdfConfig);
    if (!system.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read ") + kSystemPdfConfig;
        return false;
    }
    QByteArray pdfConf;
    for (const QByteArray& line : system.readAll().split('\n')) {
        const QByteArray key = line.trimmed().split(' ').value(0);
        if (key != "Out" && key != "AnonDirName" && key != "Spool" && key != "Log" && key != "GSTmp")
            pdfConf += line + '\n';
    }
    pdfConf += QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLog %3\nGSTmp %4\n")
                   .arg(Path("out"), Path("pdf-spool"), Path("log"), Path("tmp"))
                   .toUtf8();
    if (!WriteFile(Path("etc/cupsd.conf"), cupsdConf) || !WriteFile(Path("etc/cups-files.conf"), filesConf) ||
        !WriteFile(Path("etc/cups-pdf.conf"), pdfConf)) {
        *why = QStringLiteral("cannot write the server's configuration");
        return false;
    }

    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    daemon_.setStandardOutputFile(Path("log/cupsd.out"));
    // unshare and sh exec into cupsd: the process id is the server's.
    daemon_.start(
        unshare,
        {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
         QStringLiteral("/bin/sh"), QStringLiteral("-c"),
         QStringLiteral("mount --bind \"$1\" %1 && exec \"$2\" -f -c \"$3\" -s \"$4\"").arg(kSystemPdfConfig),
         QStringLiteral("sh"), Path("etc/cups-pdf.conf"), cupsd, Path("etc/cupsd.conf"),
         Path("etc/cups-files.conf")});
    if (!daemon_.waitForStarted(30000)) {
        *why = QStringLiteral("cupsd did not start");
        return false;
    }
    // Up when it answers on its socket.
    const QDeadlineTimer deadline(60000);
    QByteArray state;
    while (Client(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &state) != 0 ||
           !state.startsWith("scheduler is running")) {
        if (deadline.hasExpired() || daemon_.state() != QProcess::Running) {
            QFile out(Path("log/cupsd.out"));
            out.open(QIODevice::ReadOnly);
            *why = QStringLiteral("cupsd did not come up (needs root and a private mount namespace): ") +
                   QString::fromLocal8Bit(out.readAll());
            return false;
        }
        QThread::msleep(50);
    }
    QByteArray output;
    if (Client(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), QLatin1String(kQueue), QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), kPdfPpd},
               &output) != 0 ||
        Client(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QLatin1String(kQueue)}, &output) != 0) {
        *why = QStringLiteral("lpadmin failed: ") + QString::fromLocal8Bit(output);
        return false;
    }
    return true;
}

void PrivateCups::Stop()
{
    if (daemon_.state() == QProcess::NotRunning)
        return;
    daemon_.terminate(); // SIGTERM to the server's own process id
    if (!daemon_.waitForFinished(30000)) {
        daemon_.kill();
        daemon_.waitForFinished();
    }
}

int PrivateCups::Client(const QString& program, const QStringList& arguments, QByteArray* output) const
{
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), Socket());
    env.insert(QStringLiteral("CUPS_SERVERROOT"), ConfigDir());
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(Find(program), arguments);
    if (!client.waitForFinished(60000) || client.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = client.readAll();
    return client.exitCode();
}

int PrivateCups::PendingJobs() const
{
    QByteArray output;
    if (Client(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &output) != 0)
        return -1;
    return output.trimmed().isEmpty() ? 0 : int(output.trimmed().count('\n')) + 1;
}

std::map<int, PrivateCups::Job> PrivateCups::Jobs() const
{
    std::map<int, Job> found;
    http_t* http = httpConnect2(Socket().toLocal8Bit().constData(), 0, nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
    if (!http)
        return found;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        found[jobs[i].id] = {QString::fromUtf8(jobs[i].title), jobs[i].state};
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return found;
}

void PrivateCups::BecomeTheDefault() const
{
    qputenv("CUPS_SERVER", Socket().toLocal8Bit());
    qputenv("CUPS_SERVERROOT", ConfigDir().toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}
