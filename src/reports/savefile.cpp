#include "reports/savefile.h"

#include "ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <optional>

namespace reports {

namespace {

std::optional<QString> &answer()
{
    static std::optional<QString> a;
    return a;
}

} // namespace

QString chooseSaveFile(QWidget *parent, const QString &title, const QString &suggested, const QString &filter)
{
    if (answer())
        return *answer();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, title, QDir(folder).filePath(suggested), filter);
    dialog.setWindowFlags(ui::dialogFlags());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void answerSaveFile(const QString &path)
{
    answer() = path;
}

void answerSaveFileWithDialog()
{
    answer().reset();
}

} // namespace reports
