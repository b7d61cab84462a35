// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/printing.h"

#include "common/messages.h"
#include "common/window_look.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLibrary>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cups/cups.h>

#include <memory>
#include <optional>
#include <type_traits>

namespace {

constexpr double kTwipsPerInch = 1440.0;
// A print server that has not answered by then will not: the user hears why instead of waiting.
constexpr int kServerWaitMs = 5000;

const QString kNoPrinter = QStringLiteral("印刷できるプリンタがありません。");
const QString kNotPrinted = QStringLiteral("印刷できませんでした。");
const QString kNoAnswer = QStringLiteral("印刷サーバーが応答しません。");

// The few calls of libcups, which is loaded on the first print: linked into the program it would
// bring its TLS, Kerberos and service-discovery libraries into every start, printing or not.
struct CupsCalls {
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsPrintFile2) printFile2 = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
};

// Nothing when libcups is not there (the print server cannot be asked: there is no printer).
const CupsCalls* Cups()
{
    static const std::optional<CupsCalls> calls = []() -> std::optional<CupsCalls> {
        QLibrary library(QStringLiteral("cups"), 2); // stays loaded after it goes out of scope
        const auto resolve = [&library](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
            return call != nullptr;
        };
        CupsCalls found;
        if (resolve(found.getNamedDest, "cupsGetNamedDest") && resolve(found.freeDests, "cupsFreeDests") &&
            resolve(found.printFile2, "cupsPrintFile2") && resolve(found.lastError, "cupsLastError") &&
            resolve(found.lastErrorString, "cupsLastErrorString"))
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
    std::shared_ptr<QPrinter> printer; // set up for the default printer, writing the job's file
};

QString Reason()
{
    const ipp_status_t status = Cups()->lastError();
    // The request failed, yet the server's last word was a success: it went away in the middle.
    if (status < IPP_STATUS_REDIRECTION_OTHER_SITE)
        return QStringLiteral("印刷サーバーとの接続が切れました。");
    const QString said = QString::fromUtf8(Cups()->lastErrorString());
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

// Queues and PDF printers show the job's name; plain ASCII reads everywhere.
QString JobTitle(const QWidget* clientArea)
{
    const QString name = clientArea->window()->objectName();
    QString title = QStringLiteral("Tesvali");
    if (!name.isEmpty())
        title += QLatin1Char(' ') + name;
    return title.remove(QRegularExpression(QStringLiteral("[^\\x20-\\x7e]")));
}

} // namespace

void PrintWindow(QWidget* clientArea)
{
    const CupsCalls* cups = Cups();
    if (!cups) {
        ShowNotice(clientArea, kNoPrinter);
        return;
    }
    // Shared with the thread that hands it over, which may outlive this call.
    const auto file =
        std::make_shared<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("tesvali-print-XXXXXX.pdf")));
    if (!file->open()) {
        ShowNotice(clientArea, QStringLiteral("印刷を開始できませんでした。"));
        return;
    }
    file->close();
    // The default printer and its page, asked off the window's thread: Qt's printer set-up asks
    // the server too, and a server that stops answering must not freeze the window.
    const QString title = JobTitle(clientArea);
    const std::optional<ServerAnswer> destination = AskServer([cups, title, path = file->fileName()] {
        cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!dest)
            return ServerAnswer{false, {}, Reason(), {}};
        const QString name = QString::fromUtf8(dest->name);
        cups->freeDests(1, dest);
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return ServerAnswer{false, name, {}, {}};
        auto printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
        printer->setDocName(title);
        // The page is drawn as the printer lays it out, into a file that goes to the server as
        // the job: the server's answer tells whether the job was taken.
        const QPageLayout layout = printer->pageLayout();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageLayout(layout);
        return ServerAnswer{true, name, {}, printer};
    });
    if (!destination) {
        ShowNotice(clientArea, kNoPrinter + QLatin1Char('\r') + kNoAnswer);
        return;
    }
    if (!destination->ok) {
        ShowNotice(clientArea, kNoPrinter);
        return;
    }
    QPrinter& printer = *destination->printer;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowNotice(clientArea, QStringLiteral("印刷を開始できませんでした。"));
        return;
    }
    // The controls paint themselves at the printer's resolution into one raster image on the page
    // (sharp, not a blown-up screen bitmap), scaled so that one design pixel of 15 twips is
    // 15/1440 inch on paper: the window comes out at its designed physical size.
    const double scale = printer.resolution() * kTwipsPerPixel / kTwipsPerInch;
    painter.scale(scale, scale);
    RenderWithoutFocus(clientArea, &painter);
    if (!painter.end()) {
        ShowNotice(clientArea, kNotPrinted);
        return;
    }
    // Handing the file over ends the job: the page goes to the printer now.
    const QByteArray queue = destination->value.toUtf8();
    const std::optional<ServerAnswer> job = AskServer([cups, queue, file, name = title.toLatin1()] {
        const int id =
            cups->printFile2(CUPS_HTTP_DEFAULT, queue.constData(),
                             QFile::encodeName(file->fileName()).constData(), name.constData(), 0, nullptr);
        return id > 0 ? ServerAnswer{true, QString::number(id), {}, {}}
                      : ServerAnswer{false, {}, Reason(), {}};
    });
    if (!job)
        ShowNotice(clientArea, kNotPrinted + QLatin1Char('\r') + kNoAnswer);
    else if (!job->ok)
        ShowNotice(clientArea, kNotPrinted + QLatin1Char('\r') + job->reason);
}
