// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/sheet_pdf.h"

#include "common/case_file.h"
#include "common/messages.h"
#include "common/printing.h"
#include "common/save_file.h"
#include "common/window_look.h"
#include "profile/stress_profile_opener.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <algorithm>
#include <optional>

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

// The plot of the 応力分布 page, drawn by the module that draws the window's plot, as vector
// drawing in the text's flow: a text object of its own, standing where the section's marker was.
constexpr int kPlotObject = QTextFormat::UserObject + 1;
const QString kPlotMarker = QStringLiteral("[[tesvali-plot]]");
constexpr QSize kPlotChartSize(680, 340); // pixels of 96 per inch: the page's width of text
constexpr double kPlotPixelsPerInch = 96;

// What the module told when it could not draw, kept to be printed in the plot's place.
class HeldDialogue : public Dialogue {
public:
    void Tell(const Message& message) override { told += message.prompt; }
    int Ask(const Message& question) override
    {
        told += question.prompt;
        return kAnswerNo;
    }
    std::string told;
};

class PlotObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    PlotObject(const QPicture& picture, double scale) : picture_(picture), scale_(scale) {}
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override
    {
        return QSizeF(picture_.boundingRect().size()) * scale_;
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat&) override
    {
        painter->save();
        painter->translate(rect.topLeft());
        painter->drawPicture(0, 0, picture_);
        painter->restore();
    }

private:
    QPicture picture_;
    double scale_;
};

struct SheetPlotPicture {
    std::optional<QPicture> picture;
    std::string missing; // why there is none
};

SheetPlotPicture DrawSheetPlot(const CalculationSheet& sheet)
{
    SheetPlotPicture plot;
    if (!sheet.plot)
        return plot;
    HeldDialogue told;
    plot.picture = StressProfilePlot(sheet.plot->source, sheet.plot->ends, kPlotChartSize, told);
    if (!plot.picture) {
        std::string why = told.told;
        std::replace(why.begin(), why.end(), '\r', '\n');
        plot.missing = "応力分布の図は載せられませんでした（表は下のとおりです）。\n" + why;
    }
    return plot;
}

// One table per section. Cells keep their blanks, since the formula captions line up with them,
// and break only where the text does, so that a row reads as one line.
QString SectionHtml(const SheetSection& section, const SheetPlotPicture& plot)
{
    QString html =
        section.newPage
            ? QStringLiteral("<h2 style=\"page-break-before: always\">%1</h2>").arg(Html(section.heading))
            : QStringLiteral("<h2>%1</h2>").arg(Html(section.heading));
    if (section.plot && plot.picture)
        html += QStringLiteral("<p align=\"center\">%1</p>").arg(kPlotMarker);
    else if (section.plot && !plot.missing.empty())
        html += QStringLiteral("<p>%1</p>").arg(Html(plot.missing));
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
    html += QStringLiteral("</table>");
    if (!section.note.empty())
        html += QStringLiteral("<p>%1</p>").arg(Html(section.note));
    return html;
}

// The title block, and the boxes of 作成, 照査 and 承認 with name and date; what was left empty stays
// empty, to be filled in and signed by hand. The pages are numbered at their foot.
QString TitleBlockHtml(const CaseTitleBlock& block)
{
    const auto cell = [](const std::string& text) { return Html(text); };
    QString html = QStringLiteral("<h2>表題</h2><table width=\"100%\" border=\"1\" cellspacing=\"0\" "
                                  "cellpadding=\"4\">");
    html += QStringLiteral("<tr><th align=\"left\">件名</th><td colspan=\"3\">%1</td></tr>")
                .arg(cell(block.subject));
    html += QStringLiteral("<tr><th align=\"left\">機器名称・機器番号</th><td colspan=\"3\">%1</td></tr>")
                .arg(cell(block.equipment));
    html += QStringLiteral(
                "<tr><th align=\"left\">図番</th><td>%1</td><th align=\"left\">文書番号</th><td>%2</td></tr>")
                .arg(cell(block.drawing), cell(block.document));
    html += QStringLiteral("<tr><th align=\"left\">改訂</th><td>%1</td><th align=\"left\">ページ</th>"
                           "<td>各ページの下に記載</td></tr></table>")
                .arg(cell(block.revision));
    html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
                           "<tr><th></th><th>作成</th><th>照査</th><th>承認</th></tr>");
    html += QStringLiteral("<tr><th align=\"left\">氏名</th><td>%1</td><td>%2</td><td>%3</td></tr>")
                .arg(cell(block.preparedBy), cell(block.checkedBy), cell(block.approvedBy));
    html += QStringLiteral("<tr><th align=\"left\">日付</th><td>%1</td><td>%2</td><td>%3</td></tr>")
                .arg(cell(block.preparedOn), cell(block.checkedOn), cell(block.approvedOn));
    html += QStringLiteral(
        "<tr><th align=\"left\" height=\"40\">印</th><td></td><td></td><td></td></tr></table>");
    return html;
}

QString SheetHtml(const CalculationSheet& sheet, const SheetPlotPicture& plot)
{
    QString html = QStringLiteral("<html><body><h1 align=\"center\">%1</h1>").arg(Html(sheet.title));
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    const std::pair<const char*, const std::string*> header[] = {
        {"プログラム", &sheet.program}, {"作成日時", &sheet.dateTime}, {"計算", &sheet.calculator}};
    for (const auto& [item, value] : header)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(QString::fromUtf8(item), Html(*value));
    html += QStringLiteral("</table>");
    html += TitleBlockHtml(sheet.titleBlock);
    for (const SheetSection& section : sheet.sections)
        html += SectionHtml(section, plot);
    return html + QStringLiteral("</body></html>");
}

// The XMP metadata of a PDF/A-1b sheet: what Qt writes for PDF/A-1b (title, creator, dates,
// producer, the PDF/A identification), the same values as the document information, and the case
// file in a property of Tesvali's own, described by a PDF/A extension schema as PDF/A-1 asks.
QByteArray SheetXmp(const CalculationSheet& sheet, const QString& title, const QString& stamp)
{
    const auto xml = [](const QString& text) { return text.toHtmlEscaped(); };
    const QString ns = QLatin1String(kCaseXmpNamespace), prefix = QLatin1String(kCaseXmpPrefix);
    QString xmp = QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                                 "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                                 "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n");
    xmp += QStringLiteral("<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" rdf:about=\"\">"
                          "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>"
                          "</rdf:Description>\n")
               .arg(xml(title));
    xmp += QStringLiteral("<rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" rdf:about=\"\" "
                          "xmp:CreatorTool=\"%1\" xmp:CreateDate=\"%2\" xmp:ModifyDate=\"%2\"/>\n")
               .arg(xml(QString::fromStdString(sheet.program)), stamp);
    xmp += QStringLiteral("<rdf:Description xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" rdf:about=\"\" "
                          "pdf:Producer=\"Qt %1\"/>\n")
               .arg(QLatin1String(qVersion()));
    xmp += QStringLiteral("<rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" "
                          "pdfaid:part=\"1\" pdfaid:conformance=\"B\"/>\n");
    xmp +=
        QStringLiteral(
            "<rdf:Description xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\" "
            "xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" "
            "xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\" rdf:about=\"\">"
            "<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType=\"Resource\">"
            "<pdfaSchema:schema>Tesvali case file</pdfaSchema:schema>"
            "<pdfaSchema:namespaceURI>%1</pdfaSchema:namespaceURI>"
            "<pdfaSchema:prefix>%2</pdfaSchema:prefix>"
            "<pdfaSchema:property><rdf:Seq><rdf:li rdf:parseType=\"Resource\">"
            "<pdfaProperty:name>case</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType>"
            "<pdfaProperty:category>internal</pdfaProperty:category>"
            "<pdfaProperty:description>The case file (.tesvali, JSON) of the calculation on this "
            "sheet</pdfaProperty:description>"
            "</rdf:li></rdf:Seq></pdfaSchema:property>"
            "</rdf:li></rdf:Bag></pdfaExtension:schemas></rdf:Description>\n")
            .arg(ns, prefix);
    QByteArray bytes = xmp.toUtf8();
    if (!sheet.caseFile.empty())
        bytes += QStringLiteral("<rdf:Description xmlns:%1=\"%2\" rdf:about=\"\">").arg(prefix, ns).toUtf8() +
                 QByteArray::fromStdString(CaseXmpElement(sheet.caseFile)) + "</rdf:Description>\n";
    return bytes + "</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

// A4 with margins of 15 mm, on paper as in the PDF file.
QPageLayout SheetPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

// The document's title in the PDF file, and the print job's name.
QString SheetDocumentName(const CalculationSheet& sheet)
{
    return QString::fromStdString(sheet.title + " " + sheet.calculator + " " + sheet.dateTime);
}

// Laid out on the device itself, in its own resolution, and cut into pages of its printable area
// (the page margins are the device's alone), each with a line at its foot for the document number
// and "n/N". The same pages go to a PDF file and to a printer, as vector text.
void PaintSheet(QPagedPaintDevice& device, const CalculationSheet& sheet)
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    // The window font; its substitute is an embeddable TrueType face.
    QFont font = WindowFont();
    font.setPointSizeF(9);
    document.setDefaultFont(font);
    const qreal foot = QFontMetricsF(font, &device).height() * 2;
    const QRectF page(0, 0, device.width(), device.height() - foot);
    document.setPageSize(page.size());
    const SheetPlotPicture plot = DrawSheetPlot(sheet);
    document.setHtml(SheetHtml(sheet, plot));
    PlotObject plotObject(plot.picture.value_or(QPicture()), device.logicalDpiX() / kPlotPixelsPerInch);
    if (plot.picture) {
        document.documentLayout()->registerHandler(kPlotObject, &plotObject);
        QTextCursor marker = document.find(kPlotMarker);
        QTextCharFormat format;
        format.setObjectType(kPlotObject);
        if (!marker.isNull())
            marker.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
    const int pages = document.pageCount();
    QPainter painter(&device);
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            device.newPage();
        painter.save();
        painter.translate(0, -page.height() * index);
        document.drawContents(&painter, page.translated(0, page.height() * index));
        painter.restore();
        painter.setFont(font);
        const CaseTitleBlock& block = sheet.titleBlock;
        QString footer = QStringLiteral("%1/%2").arg(index + 1).arg(pages);
        if (!block.document.empty() || !block.revision.empty())
            footer =
                QStringLiteral("文書番号 %1　改訂 %2　　")
                    .arg(QString::fromStdString(block.document), QString::fromStdString(block.revision)) +
                footer;
        painter.drawText(QRectF(0, device.height() - foot, device.width(), foot), Qt::AlignCenter, footer);
    }
}

// The sheet as PDF/A-1b bytes. Qt dates the document information itself, to the second in UTC;
// the metadata must say the same, so a write that crossed a second is made again.
QByteArray SheetPdfBytes(const CalculationSheet& sheet)
{
    const QString title = SheetDocumentName(sheet);
    QByteArray bytes;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
            writer.setPageLayout(SheetPageLayout());
            writer.setTitle(title);
            writer.setCreator(QString::fromStdString(sheet.program));
            writer.setDocumentXmpMetadata(
                SheetXmp(sheet, title, now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))));

            PaintSheet(writer, sheet);
        }
        if (bytes.contains("/CreationDate (D:" + now.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                           "Z)"))
            break;
    }
    return bytes;
}

} // namespace

bool WriteSheetPdf(const CalculationSheet& sheet, const QString& path, QString* reason)
{
    const QByteArray bytes = SheetPdfBytes(sheet);
    return WriteFileWhole(
        path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }, reason);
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
        WindowDialogue(parent).Tell(Notice((QStringLiteral("計算書を保存できませんでした。\r") +
                                            QDir::toNativeSeparators(path) + QLatin1Char('\r') + reason)
                                               .toStdString()));
}

void PrintCalculationSheet(QWidget* parent, const CalculationSheet& sheet)
{
    PreviewPrint(parent, QStringLiteral("dlgSheetPreview"), QStringLiteral("計算書を印刷"),
                 SheetDocumentName(sheet), SheetPageLayout(),
                 [&sheet](QPagedPaintDevice& target) { PaintSheet(target, sheet); });
}

void SetSaveFileHandler(SaveFileHandler handler)
{
    Handler() = std::move(handler);
}

#include "sheet_pdf.moc"
