// SPDX-License-Identifier: GPL-3.0-or-later
#include "thickness/materials_window.h"

#include "common/messages.h"
#include "common/save_file.h"
#include "common/window_design.h"
#include "common/window_look.h"
#include "thickness/materials.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr ControlDesign kDesign[] = {
    {"lbl1", ControlKind::Label, "", "同梱の材料表（出典付き。変更できません）", "", 120, 120, 8760, 255},
    {"txt2", ControlKind::TextArea, "", "", "同梱の材料表", 120, 420, 8760, 2400},
    {"lbl2", ControlKind::Label, "", "利用者の材料表 materials.json（JSON。各行に出典が必要です）", "", 120,
     2940, 8760, 255},
    {"txt1", ControlKind::TextArea, "", "", "利用者の材料表", 120, 3240, 8760, 3300},
    {"cmd1", ControlKind::Button, "", "保存", "", 6840, 6720, 960, 300, "利用者の材料表を確かめて保存する"},
    {"cmd2", ControlKind::Button, "", "閉じる", "", 7920, 6720, 960, 300},
};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString ShippedText()
{
    QString text = QStringLiteral("許容引張応力 (N/mm^2、温度 ℃)\n");
    for (const AllowableRow& row : ShippedAllowableRows()) {
        QStringList points;
        for (const auto& [t, s] : row.points)
            points << QStringLiteral("%1 ℃: %2").arg(t).arg(s);
        text += QStringLiteral("%1 [%2]  %3\n  出典: %4\n")
                    .arg(Q(row.material), QString::fromLatin1(DesignCodeName(row.code)),
                         points.join(QStringLiteral(", ")), Q(row.source));
    }
    text += QStringLiteral("\n常温の縦弾性係数 E (N/mm^2) とポアソン比 ν\n");
    for (const ElasticRow& row : ShippedElasticRows())
        text += QStringLiteral("%1  E = %2, ν = %3\n  出典: %4\n")
                    .arg(Q(row.material))
                    .arg(row.youngsModulus, 0, 'g', 7)
                    .arg(row.poisson, 0, 'g', 7)
                    .arg(Q(row.source));
    text += QStringLiteral("\n継手効率 η の表の出典: ") + QString::fromUtf8(kJointEfficiencySource) + '\n';
    return text;
}

} // namespace

QString MaterialsWindow::UserTablePath()
{
    return QString::fromStdString(UserMaterialsPath());
}

MaterialsWindow::MaterialsWindow(QWidget* parent) : QDialog(parent)
{
    ApplyWindowLook(this, QStringLiteral("材料表"));
    setObjectName(QStringLiteral("frmMaterials"));
    QWidget* client = CreateClientArea(this, nullptr, 9000, 7200);
    const DesignedControls made(kDesign, client);
    made.Get(txt1, "txt1");
    made.Get(txt2, "txt2");
    made.Get(cmd1, "cmd1");
    made.Get(cmd2, "cmd2");
    txt2->setReadOnly(true);
    txt2->setPlainText(ShippedText());
    txt1->setLineWrapMode(QPlainTextEdit::NoWrap);
    txt1->setTabChangesFocus(true); // Tab moves on, as in every window; JSON needs no tab characters
    for (QPushButton* button : {cmd1, cmd2})
        button->setAutoDefault(false);
    constexpr AccessKeyDesign keys[] = {{"cmd1", Qt::Key_S}};
    SetAccessKeys(this, keys);
    ApplyControlLook(client);

    QFile file(UserTablePath());
    if (!UserTablePath().isEmpty() && file.open(QIODevice::ReadOnly))
        txt1->setPlainText(QString::fromUtf8(file.readAll()));
    else
        txt1->setPlainText(Q(WriteUserTable({})));
    connect(cmd1, &QPushButton::clicked, this, &MaterialsWindow::cmd1_Click);
    connect(cmd2, &QPushButton::clicked, this, &QDialog::accept);
}

void MaterialsWindow::cmd1_Click()
{
    WindowDialogue dialogue(this);
    const QString path = UserTablePath();
    if (path.isEmpty()) {
        dialogue.Tell(Notice("利用者のデータフォルダがありません。"));
        return;
    }
    const QByteArray text = txt1->toPlainText().toUtf8();
    const UserTableRead read = ReadUserTable(std::string_view(text.constData(), std::size_t(text.size())));
    if (!read.table) {
        dialogue.Tell(Notice("材料表を保存できません: " + read.error));
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    SaveFile(
        path, [&text](QIODevice& out) { return out.write(text) == text.size(); }, dialogue);
}
