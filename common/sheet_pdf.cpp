// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/sheet_pdf.h"

#include "common/messages.h"
#include "common/save_file.h"
#include "common/window_look.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTextDocument>

namespace {

SaveFileHandler& Handler()
{
    static SaveFileHandler handler;
    return handler;
}

QString Html(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
}

// One table per section. Cells keep their blanks, since the formula captions line up with them,
// and break only where the text does, so that a row reads as one line.
QString SectionHtml(const SheetSection& section)
{
    QString html = QStringLiteral("<h2>%1</h2>").arg(Html(section.heading));
    html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr>");
    for (const std::string& column : section.columns)
        html += QStringLiteral("<th align=\"left\">%1</th>").arg(Html(column));
    html += QStringLiteral("</tr>");
    for (const auto& row : section.rows) {
        html += QStringLiteral("<tr>");
        for (const std::string& cell : row)
            html += QStringLiteral("<td style=\"white-space: pre\">%1</td>").arg(Html(cell));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString SheetHtml(const CalculationSheet& sheet)
{
    QString html = QStringLiteral("<html><body><h1 align=\"center\">%1</h1>").arg(Html(sheet.title));
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    const std::pair<const char*, const std::string*> header[] = {
        {"プログラム", &sheet.program}, {"作成日時", &sheet.dateTime}, {"計算", &sheet.calculator}};
    for (const auto& [item, value] : header)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(QString::fromUtf8(item), Html(*value));
    html += QStringLiteral("</table>");
    for (const SheetSection& section : sheet.sections)
        html += SectionHtml(section);
    return html + QStringLiteral("</body></html>");
}

} // namespace

bool WriteSheetPdf(const CalculationSheet& sheet, const QString& path, QString* reason)
{
    return WriteFileWhole(
        path,
        [&sheet](QIODevice& file) {
            QPdfWriter writer(&file);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
            writer.setTitle(
                QString::fromStdString(sheet.title + " " + sheet.calculator + " " + sheet.dateTime));
            writer.setCreator(QString::fromStdString(sheet.program));

            // Laid out on the writer itself, in its own resolution, and cut into pages of its
            // printable area: the page margins are the writer's alone.
            QTextDocument document;
            document.documentLayout()->setPaintDevice(&writer);
            document.setPageSize(QSizeF(writer.width(), writer.height()));
            // The window font; its substitute is an embeddable TrueType face.
            QFont font = WindowFont();
            font.setPointSizeF(9);
            document.setDefaultFont(font);
            document.setHtml(SheetHtml(sheet));
            document.print(&writer);
            return true;
        },
        reason);
}

SheetTime SheetTimeNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

void SaveCalculationSheet(QWidget* parent, const CalculationSheet& sheet)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QString::fromStdString(sheet.fileName));
    QString path;
    if (Handler()) {
        path = Handler()(suggested);
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
    } else {
        path = AskSaveFileName(parent, QStringLiteral("計算書を保存"), suggested,
                               QStringLiteral("PDF ファイル (*.pdf)"), QStringLiteral("pdf"));
    }
    if (path.isEmpty())
        return;
    QString reason;
    if (!WriteSheetPdf(sheet, path, &reason))
        ShowNotice(parent, QStringLiteral("計算書を保存できませんでした。\r") +
                               QDir::toNativeSeparators(path) + QLatin1Char('\r') + reason);
}

void SetSaveFileHandler(SaveFileHandler handler)
{
    Handler() = std::move(handler);
}
