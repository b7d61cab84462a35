// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/window_print.h"

#include "common/messages.h"
#include "common/window_look.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibrary>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace {

constexpr double kTwipsPerInch = 1440.0;
// A print server that has not answered by then will not: the user hears why instead of waiting.
constexpr int kServerWaitMs = 5000;

const QString kNoPrinter = QString::fromUtf8(kNoPrinterText);
const QString kNotPrinted = QString::fromUtf8(kNotPrintedText);
const QString kNoAnswer = QString::fromUtf8(kPrintServerSilentText);
const QString kCannotStart = QString::fromUtf8(kPrintNotStartedText);
const QString kConnectionLost = QString::fromUtf8(kPrintConnectionLostText);

// Every failure to print is a notice, which the dialogue shows over the window to be printed.
void TellNotice(Dialogue& dialogue, const QString& prompt)
{
    dialogue.Tell(Notice(prompt.toStdString()));
}

// The few calls of libcups, which is loaded on the first print: linked into the program it would
// bring its TLS, Kerberos and service-discovery libraries into every start, printing or not.
struct CupsCalls {
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::httpError) error = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsGetResponse) getResponse = nullptr;
    decltype(&::ippGetStatusCode) getStatusCode = nullptr;
    decltype(&::cupsCancelJob2) cancelJob = nullptr;
    decltype(&::ippNewRequest) newRequest = nullptr;
    decltype(&::ippAddString) addString = nullptr;
    decltype(&::cupsDoRequest) doRequest = nullptr;
    decltype(&::ippFindAttribute) findAttribute = nullptr;
    decltype(&::ippGetCount) getCount = nullptr;
    decltype(&::ippGetString) getString = nullptr;
    decltype(&::ippDelete) deleteIpp = nullptr;
};

// Nothing when libcups is not there (the print server cannot be asked: there is no printer).
const CupsCalls* Cups()
{
    static const std::optional<CupsCalls> calls = []() -> std::optional<CupsCalls> {
        QLibrary library(QStringLiteral("cups"), 2); // stays loaded after it goes out of scope
        bool all = true;
        const auto resolve = [&library, &all](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
            all = all && call != nullptr;
        };
        CupsCalls found;
        resolve(found.getNamedDest, "cupsGetNamedDest");
        resolve(found.freeDests, "cupsFreeDests");
        resolve(found.lastError, "cupsLastError");
        resolve(found.lastErrorString, "cupsLastErrorString");
        resolve(found.server, "cupsServer");
        resolve(found.port, "ippPort");
        resolve(found.encryption, "cupsEncryption");
        resolve(found.connect, "httpConnect2");
        resolve(found.close, "httpClose");
        resolve(found.error, "httpError");
        resolve(found.createJob, "cupsCreateJob");
        resolve(found.startDocument, "cupsStartDocument");
        resolve(found.writeRequestData, "cupsWriteRequestData");
        resolve(found.getResponse, "cupsGetResponse");
        resolve(found.getStatusCode, "ippGetStatusCode");
        resolve(found.cancelJob, "cupsCancelJob2");
        resolve(found.newRequest, "ippNewRequest");
        resolve(found.addString, "ippAddString");
        resolve(found.doRequest, "cupsDoRequest");
        resolve(found.findAttribute, "ippFindAttribute");
        resolve(found.getCount, "ippGetCount");
        resolve(found.getString, "ippGetString");
        resolve(found.deleteIpp, "ippDelete");
        if (all)
            return found;
        return std::nullopt;
    }();
    return calls ? &*calls : nullptr;
}

// What the print server said, for the second line of a notice.
struct ServerAnswer {
    bool ok = false;
    QString value; // the default printer's name, or the job's number
    QString reason;
    bool utf8 = false;                 // the printer takes texts in UTF-8
    std::shared_ptr<QPrinter> printer; // set up for the default printer
    QPageLayout layout;                // its page, as the printer reported it
};

ServerAnswer Failed(const QString& reason, const QString& value = {})
{
    ServerAnswer answer;
    answer.value = value;
    answer.reason = reason;
    return answer;
}

// True when the request broke off: the print library's last status is then still a success, or
// its own failure with the connection's error.
bool ConnectionLost(const CupsCalls& cups, http_t* http = nullptr)
{
    const ipp_status_t status = cups.lastError();
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE ||
           (status == IPP_STATUS_ERROR_INTERNAL && http && cups.error(http) != 0);
}

QString Reason(const CupsCalls& cups, http_t* http)
{
    const ipp_status_t status = cups.lastError();
    // The request failed, yet the server's last word was a success: it went away in the middle.
    // What the connection last met (reset, broken pipe) is the reason then.
    if (ConnectionLost(cups, http)) {
        const int error = http ? cups.error(http) : 0;
        return error == 0 ? kConnectionLost
                          : kConnectionLost + QStringLiteral("（") +
                                QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral("）");
    }
    const QString said = QString::fromUtf8(cups.lastErrorString());
    QString reason;
    switch (status) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        reason = QStringLiteral("印刷サーバーに接続できません。");
        break;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        reason = QStringLiteral("プリンタが印刷を受け付けていません。");
        break;
    case IPP_STATUS_ERROR_NOT_FOUND:
        reason = QStringLiteral("プリンタが見つかりません。");
        break;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        reason = QStringLiteral("印刷が許可されていません。");
        break;
    default:
        reason = QStringLiteral("印刷サーバーが印刷を受け付けませんでした。");
        break;
    }
    return said.isEmpty() ? reason : reason + QStringLiteral("（") + said + QStringLiteral("）");
}

// Runs a request to the print server on a thread of its own while the window goes on painting
// under a busy cursor. Nothing when the server did not answer in time; the thread then ends by
// itself whenever the server lets it, and nothing waits for it.
std::optional<ServerAnswer> AskServer(std::function<ServerAnswer()> request)
{
    struct Shared {
        std::function<ServerAnswer()> request;
        ServerAnswer answer;
    };
    auto shared = std::make_shared<Shared>(Shared{std::move(request), {}});
    QThread* thread = QThread::create([shared] { shared->answer = shared->request(); });
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    thread->start();
    deadline.start(kServerWaitMs);
    // Input is left out: the user cannot start another print or close the window meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
    if (!thread->isFinished())
        return std::nullopt;
    return shared->answer;
}

// Whether the printer takes job names in UTF-8 (its charset-supported); when it cannot be told,
// the plain ASCII title is the safe one.
bool TakesUtf8(const CupsCalls& cups, const QString& queue)
{
    ipp_t* request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/printers/" + QUrl::toPercentEncoding(queue);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                   "charset-supported");
    ipp_t* response = cups.doRequest(CUPS_HTTP_DEFAULT, request, "/"); // takes the request
    bool utf8 = false;
    if (response) {
        if (ipp_attribute_t* charsets = cups.findAttribute(response, "charset-supported", IPP_TAG_CHARSET))
            for (int i = 0; i < cups.getCount(charsets); ++i)
                utf8 = utf8 || qstricmp(cups.getString(charsets, i, nullptr), "utf-8") == 0;
        cups.deleteIpp(response);
    }
    return utf8;
}

// Draws the client area as shown, but as a page shows it: without the text caret and the focus
// frame, which belong to the screen. The focus leaves and comes back with its events held back, so
// no control sees a change: no selection is lost, no editing ends.
void RenderWithoutFocus(QWidget* clientArea, QPainter* painter)
{
    const QPointer<QWidget> focus = QApplication::focusWidget();
    auto* edit = qobject_cast<QLineEdit*>(focus.data());
    const bool caretShown = edit && !edit->isReadOnly();
    struct FocusEventsHeld : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            return event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
        }
    } held;
    if (focus) {
        qApp->installEventFilter(&held);
        focus->clearFocus();
    }
    if (caretShown)
        edit->setReadOnly(true); // a read-only box draws no caret
    clientArea->render(painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (caretShown)
        edit->setReadOnly(false);
    if (focus) {
        focus->setFocus(Qt::OtherFocusReason);
        qApp->removeEventFilter(&held);
    }
}

// Queues and PDF printers show the job's name: the window's caption in words where the printer
// takes UTF-8, else its plain English name, which reads everywhere.
QString JobTitle(const QWidget* clientArea, bool utf8)
{
    const QWidget* window = clientArea->window();
    const QString program = QStringLiteral("Tesvali");
    if (utf8) {
        const QString caption = window->windowTitle().trimmed();
        return caption.isEmpty() || caption.contains(program) ? program
                                                              : program + QLatin1Char(' ') + caption;
    }
    static const std::pair<const char*, const char*> kEnglish[] = {
        {"frm2", "Tesvali stress calculation"}, {"frm5", "Tesvali plate thickness calculation"}};
    for (const auto& [name, english] : kEnglish)
        if (window->objectName() == QLatin1String(name))
            return QLatin1String(english);
    return program;
}

// Why the PDF at path is not whole, or nothing when it is: a PDF ends with its end-of-file line.
QString CutShort(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() > 6 && file.seek(file.size() - 6) &&
        file.read(6).trimmed().endsWith("%%EOF"))
        return {};
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (storage.isValid() && storage.bytesAvailable() == 0)
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    return file.error() != QFileDevice::NoError ? file.errorString()
                                                : QStringLiteral("ファイルが途中で切れています。");
}

// Where a job stands, shared by the thread that sends it and the window that gave up waiting.
struct JobProgress {
    std::mutex mutex;
    bool abandoned = false; // the user has been told: from now on nothing more is sent
    int id = 0;             // the job the server created
    bool ended = false;     // the whole document went out: the server may print it when it runs
};

// Cancels a job on a connection of its own: the job's own may be in the middle of a request.
void CancelJob(const CupsCalls& cups, const QByteArray& queue, int id)
{
    http_t* http =
        cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, 30000, nullptr);
    if (!http)
        return;
    cups.cancelJob(http, queue.constData(), id, 0);
    cups.close(http);
}

// Creates the job, sends the document in pieces and ends it, looking before each step whether the
// window has given up; then it sends nothing more and cancels a job it created.
ServerAnswer SendJob(const CupsCalls& cups, JobProgress& progress, const QByteArray& queue,
                     const QByteArray& title, const QString& path)
{
    QFile document(path);
    if (!document.open(QIODevice::ReadOnly))
        return Failed(document.errorString());
    const auto given_up = [&progress] {
        const std::lock_guard<std::mutex> lock(progress.mutex);
        return progress.abandoned;
    };
    http_t* http =
        cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, 30000, nullptr);
    if (!http)
        return Failed(Reason(cups, nullptr));
    if (given_up()) {
        cups.close(http);
        return {};
    }
    const int id = cups.createJob(http, queue.constData(), title.constData(), 0, nullptr);
    if (id <= 0) {
        const QString reason = Reason(cups, http);
        cups.close(http);
        return Failed(reason);
    }
    {
        const std::lock_guard<std::mutex> lock(progress.mutex);
        progress.id = id;
        if (progress.abandoned) {
            cups.cancelJob(http, queue.constData(), id, 0);
            cups.close(http);
            return {};
        }
    }
    // A job that breaks off is cancelled too: it would wait at the server for a document.
    const auto fail = [&] {
        const QString reason = Reason(cups, http);
        cups.close(http); // a document cut short is never printed
        CancelJob(cups, queue, id);
        return Failed(reason);
    };
    if (cups.startDocument(http, queue.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return fail();
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    for (;;) {
        if (given_up()) {
            cups.close(http);
            CancelJob(cups, queue, id);
            return {};
        }
        const qint64 read = document.read(piece.data(), piece.size());
        if (read < 0) {
            cups.close(http);
            CancelJob(cups, queue, id);
            return Failed(document.errorString());
        }
        if (read == 0)
            break;
        if (cups.writeRequestData(http, piece.constData(), size_t(read)) != HTTP_STATUS_CONTINUE)
            return fail();
    }
    {
        const std::lock_guard<std::mutex> lock(progress.mutex);
        if (progress.abandoned) {
            cups.close(http);
            CancelJob(cups, queue, id);
            return {};
        }
        progress.ended = true;
    }
    // What cupsFinishDocument does, but with the answer itself: when the connection is lost there is
    // none, and the print library's last status would still be the job's creation, a success.
    ipp_t* response = cups.getResponse(http, ("/printers/" + queue).constData());
    const bool printed = response && cups.getStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (response)
        cups.deleteIpp(response);
    if (given_up()) {
        cups.cancelJob(http, queue.constData(), id, 0);
        cups.close(http);
        return {};
    }
    if (!printed)
        return fail();
    cups.close(http);
    ServerAnswer answer;
    answer.ok = true;
    answer.value = QString::number(id);
    return answer;
}

} // namespace

void PrintWindowImage(QWidget* clientArea, Dialogue& dialogue)
{
    const CupsCalls* cups = Cups();
    if (!cups) {
        TellNotice(dialogue, kNoPrinter);
        return;
    }
    // The default printer, its page and its character set, asked off the window's thread: Qt's
    // printer set-up asks the server too, and a server that stops answering must not freeze the
    // window.
    const std::optional<ServerAnswer> destination = AskServer([cups] {
        cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!dest) {
            // No server or no default printer is simply no printer; a server lost in the middle
            // is told with its reason.
            return Failed(ConnectionLost(*cups) ? Reason(*cups, nullptr) : QString());
        }
        const QString name = QString::fromUtf8(dest->name);
        cups->freeDests(1, dest);
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return Failed({}, name);
        ServerAnswer answer;
        answer.ok = true;
        answer.value = name;
        answer.utf8 = TakesUtf8(*cups, name);
        answer.printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
        answer.layout = answer.printer->pageLayout();
        return answer;
    });
    if (!destination) {
        TellNotice(dialogue, kNoPrinter + QLatin1Char('\r') + kNoAnswer);
        return;
    }
    if (!destination->ok) {
        TellNotice(dialogue, destination->reason.isEmpty()
                                 ? kNoPrinter
                                 : kNoPrinter + QLatin1Char('\r') + destination->reason);
        return;
    }
    const QString title = JobTitle(clientArea, destination->utf8);

    // The page is drawn as the printer lays it out, into a file that goes to the server as the
    // job. Shared with the thread that sends it, which may outlive this call.
    const auto file =
        std::make_shared<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("tesvali-print-XXXXXX.pdf")));
    if (!file->open()) {
        TellNotice(dialogue, kCannotStart + QLatin1Char('\r') + file->errorString());
        return;
    }
    file->close();
    {
        QPrinter& printer = *destination->printer;
        printer.setDocName(title);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file->fileName());
        printer.setPageLayout(destination->layout);
        QPainter painter;
        if (!painter.begin(&printer)) {
            TellNotice(dialogue, kCannotStart);
            return;
        }
        // The controls paint themselves at the printer's resolution into one raster image on the
        // page (sharp, not a blown-up screen bitmap), scaled so that one design pixel of 15 twips
        // is 15/1440 inch on paper: the window comes out at its designed physical size.
        const double scale = printer.resolution() * kTwipsPerPixel / kTwipsPerInch;
        painter.scale(scale, scale);
        RenderWithoutFocus(clientArea, &painter);
        painter.end();
    }
    // The printer's PDF writer drops its write errors: a file that lacks its last line was cut
    // short, and a full temporary folder is told as such, not as whatever the server makes of it.
    const QString cut = CutShort(file->fileName());
    if (!cut.isEmpty()) {
        TellNotice(dialogue, kNotPrinted + QLatin1Char('\r') +
                                 QString::fromStdString(FileNotWrittenText(
                                     QDir::toNativeSeparators(file->fileName()).toStdString(),
                                     cut.toStdString(), true)));
        return;
    }

    // Handing the file over ends the job: the page goes to the printer now.
    const auto progress = std::make_shared<JobProgress>();
    const std::optional<ServerAnswer> job =
        AskServer([cups, progress, file, queue = destination->value.toUtf8(), name = title.toUtf8()] {
            return SendJob(*cups, *progress, queue, name, file->fileName());
        });
    if (job) {
        if (!job->ok)
            TellNotice(dialogue, kNotPrinted + QLatin1Char('\r') + job->reason);
        return;
    }
    // Given up: the thread sends nothing from now on and cancels the job. Only a document that
    // went out whole may still print, when the server runs again.
    int id = 0;
    bool ended = false;
    {
        const std::lock_guard<std::mutex> lock(progress->mutex);
        progress->abandoned = true;
        id = progress->id;
        ended = progress->ended;
    }
    if (ended)
        TellNotice(dialogue,
                   QStringLiteral("印刷されたかどうか分かりません。\r") + kNoAnswer +
                       QStringLiteral("\r印刷ジョブ %1 を取り消しますが、ページが印刷されることがあります。")
                           .arg(id));
    else if (id > 0)
        TellNotice(dialogue, kNotPrinted + QLatin1Char('\r') + kNoAnswer +
                                 QStringLiteral("\r印刷ジョブ %1 は取り消します。").arg(id));
    else
        TellNotice(dialogue, kNotPrinted + QLatin1Char('\r') + kNoAnswer);
}
