#include "reports/savefile.h"

#include "ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <optional>

#include <unistd.h>

namespace reports {

namespace {

std::optional<QString> &answer()
{
    static std::optional<QString> a;
    return a;
}

// Where the dialogues start: the clerk's documents folder, or his home
// folder where he has none (the dialogue would start in the program's
// working folder).
QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString &offered()
{
    static QString name;
    return name;
}

std::optional<QString> &openAnswer()
{
    static std::optional<QString> a;
    return a;
}

} // namespace

QString chooseSaveFile(QWidget *parent, const QString &title, const QString &suggested, const QString &filter)
{
    offered() = suggested;
    if (answer())
        return *answer();
    QFileDialog dialog(parent, title, QDir(startFolder()).filePath(suggested), filter);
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

QString offeredSaveFile()
{
    return offered();
}

QString chooseOpenFile(QWidget *parent, const QString &title, const QString &filter)
{
    if (openAnswer())
        return *openAnswer();
    QFileDialog dialog(parent, title, startFolder(), filter);
    dialog.setWindowFlags(ui::dialogFlags());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void answerOpenFile(const QString &path)
{
    openAnswer() = path;
}

void answerOpenFileWithDialog()
{
    openAnswer().reset();
}

ReportFile::ReportFile(const QString &path) : QSaveFile(path) {}

void ReportFile::failed(const QString &why)
{
    if (m_reason.isEmpty())
        m_reason = why;
}

qint64 ReportFile::writeData(const char *data, qint64 len)
{
    for (qint64 done = 0; done < len;) {
        const qint64 n = QSaveFile::writeData(data + done, len - done);
        if (n <= 0) {
            failed(errorString());
            return -1;
        }
        done += n;
    }
    return len;
}

bool ReportFile::finish()
{
    if (!isOpen())
        return false;
    // QSaveFile's commit() passes over a failing flush of its buffer and a
    // failing sync to the disk: both are checked here first.
    if (!flush())
        failed(errorString());
    else if (::fsync(handle()) != 0)
        failed(qt_error_string(errno));
    if (!m_reason.isEmpty()) {
        cancelWriting();
        commit(); // removes the written file
        return false;
    }
    if (!commit()) {
        failed(errorString());
        return false;
    }
    return true;
}

QString ReportFile::reason() const
{
    return m_reason.isEmpty() ? errorString() : m_reason;
}

} // namespace reports
