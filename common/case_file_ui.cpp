// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/case_file_ui.h"

#include "common/case_file.h"
#include "common/save_file.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

CaseFileDialogHandler& Handler()
{
    static CaseFileDialogHandler handler;
    return handler;
}

// The user's settings of the program: ~/.config/tesvali/tesvali.conf.
const QString kSettingsName = QStringLiteral("tesvali");

const QString kRecentKey = QStringLiteral("caseFiles/recent");

QString Filter()
{
    return QStringLiteral("計算条件ファイル (*.%1);;すべてのファイル (*)")
        .arg(QLatin1String(kCaseFileSuffix));
}

// The folder of the newest recent file that still exists, else the documents folder.
QString StartFolder()
{
    for (const QString& path : RecentCaseFiles()) {
        const QFileInfo info(path);
        if (info.dir().exists())
            return info.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

QString AskCaseFileToOpen(QWidget* parent)
{
    const QString folder = StartFolder();
    if (Handler())
        return Handler()(false, folder);
    // A saved calculation sheet opens as its case too.
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("計算条件を開く"), folder,
        QStringLiteral("計算条件ファイル・計算書 (*.%1 *.pdf);;すべてのファイル (*)")
            .arg(QLatin1String(kCaseFileSuffix)));
}

QString AskCaseFileToSave(QWidget* parent, const QString& suggestedName)
{
    const QString suggested = QDir(StartFolder()).filePath(suggestedName);
    if (!Handler())
        // The dialog adds the suffix to a bare name before it looks for the file, so replacing
        // one is always asked.
        return AskSaveFileName(parent, QStringLiteral("計算条件を保存"), suggested, Filter(),
                               QLatin1String(kCaseFileSuffix));
    QString path = Handler()(true, suggested);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QLatin1String(kCaseFileSuffix);
    return path;
}

namespace {

// Reads a whole file; false with the reason, in words for the user, when it cannot be read.
bool ReadWholeFile(const QString& path, std::string& bytes, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("読み込めません（%1）。").arg(file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = QStringLiteral("読み込めません（%1）。").arg(file.errorString());
        return false;
    }
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
}

} // namespace

bool OpenCaseFileAt(const QString& path, Dialogue& dialogue, const std::function<void(const CaseFile&)>& take)
{
    const std::string shownPath = QDir::toNativeSeparators(path).toStdString();
    std::string bytes;
    QString reason;
    if (!ReadWholeFile(path, bytes, reason)) {
        dialogue.Tell(CaseFileOpenFailure(shownPath, reason.toStdString()));
        return false;
    }
    try {
        take(ReadCaseFile(bytes));
    } catch (const CaseFileError& error) {
        dialogue.Tell(CaseFileOpenFailure(shownPath, error.what()));
        return false;
    }
    return true;
}

bool SaveCaseFileBytes(const QString& path, const std::string& bytes, Dialogue& dialogue)
{
    return SaveFile(
        path,
        [&bytes](QIODevice& file) {
            return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                   static_cast<qint64>(bytes.size());
        },
        dialogue);
}

QStringList RecentCaseFiles()
{
    const QSettings settings(kSettingsName, kSettingsName);
    QStringList files = settings.value(kRecentKey).toStringList();
    files.removeAll(QString());
    while (files.size() > kRecentCaseFileCount)
        files.removeLast();
    return files;
}

void AddRecentCaseFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentCaseFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentCaseFileCount)
        files.removeLast();
    QSettings settings(kSettingsName, kSettingsName);
    settings.setValue(kRecentKey, files);
}

CaseFileMenuItems AddCaseFileItems(QWidget* window, QMenu* tools, const QString& recentName,
                                   const std::function<void(const QString&)>& open,
                                   const std::function<void(const QString&)>& save)
{
    CaseFileMenuItems items;
    items.open = tools->addAction(QStringLiteral("計算条件を開く(&O)..."));
    items.open->setObjectName(QStringLiteral("men63"));
    items.open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    items.save = tools->addAction(QStringLiteral("計算条件を保存(&S)..."));
    items.save->setObjectName(QStringLiteral("men64"));
    items.save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    items.recent = tools->addMenu(QStringLiteral("最近使った計算条件(&F)"));
    items.recent->setObjectName(recentName);
    items.recent->menuAction()->setObjectName(recentName);
    items.recent->setEnabled(false);
    // The shortcuts work while the menu is closed too.
    window->addAction(items.open);
    window->addAction(items.save);
    QObject::connect(items.open, &QAction::triggered, window, [window, open] {
        if (const QString path = AskCaseFileToOpen(window); !path.isEmpty())
            open(path);
    });
    QObject::connect(items.save, &QAction::triggered, window, [window, save] {
        const QString name = QStringLiteral("計算条件_") + window->windowTitle() + QLatin1Char('.') +
                             QLatin1String(kCaseFileSuffix);
        if (const QString path = AskCaseFileToSave(window, name); !path.isEmpty())
            save(path);
    });
    // The settings are read when the menu opens, not while the window is being made.
    QMenu* recent = items.recent;
    QObject::connect(tools, &QMenu::aboutToShow, window, [window, recent, recentName, open] {
        recent->clear();
        const QStringList files = RecentCaseFiles();
        for (int i = 0; i < files.size(); ++i) {
            QAction* item =
                recent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
            item->setObjectName(recentName + QStringLiteral("_%1").arg(i));
            item->setToolTip(QDir::toNativeSeparators(files[i]));
            item->setStatusTip(QDir::toNativeSeparators(files[i]));
            const QString path = files[i];
            QObject::connect(item, &QAction::triggered, window, [open, path] { open(path); });
        }
        recent->setEnabled(!files.isEmpty());
    });
    return items;
}

namespace {

// The one local file a drag carries, or an empty text.
QString DraggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return QString();
    return data->urls().front().toLocalFile();
}

// On the window and on each of its boxes: a dragged file is taken, and a dropped one opened (a box
// would take its name as typed text).
class CaseFileDrops : public QObject {
public:
    CaseFileDrops(QWidget* window, std::function<void(const QString&)> open)
        : QObject(window), open_(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (!DraggedFile(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) {
                static_cast<QDropEvent*>(event)->acceptProposedAction();
                return true;
            }
            break;
        case QEvent::Drop:
            if (const QString path = DraggedFile(static_cast<QDropEvent*>(event)->mimeData());
                !path.isEmpty()) {
                static_cast<QDropEvent*>(event)->acceptProposedAction();
                open_(path);
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QString&)> open_;
};

} // namespace

void AcceptCaseFileDrops(QWidget* window, const std::function<void(const QString&)>& open)
{
    auto* drops = new CaseFileDrops(window, open);
    window->setAcceptDrops(true);
    window->installEventFilter(drops);
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        box->installEventFilter(drops);
}

void SetCaseFileDialogHandler(CaseFileDialogHandler handler)
{
    Handler() = std::move(handler);
}
