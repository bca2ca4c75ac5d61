#pragma once
// The file a report is saved into, chosen by the clerk in the desktop's save
// dialogue, framed as the program's dialogs are, and written so that a
// failed save never passes for a saved one; and a file the clerk chooses to
// read, in the open dialogue. Tests give the answers instead, so no
// dialogue blocks them.

#include <QSaveFile>
#include <QString>

class QWidget;

namespace reports {

// The chosen path, or an empty text when the clerk cancels. `suggested` is
// the file name offered in the clerk's documents folder (his home folder
// where he has none); `title` names the dialogue.
QString chooseSaveFile(QWidget *parent, const QString &title, const QString &suggested, const QString &filter);

// Test seam: every later choice answers `path` (empty: as if cancelled)
// until answerSaveFileWithDialog().
void answerSaveFile(const QString &path);
void answerSaveFileWithDialog();
// Test seam: the file name the last choice offered.
QString offeredSaveFile();

// The chosen file to read, or an empty text when the clerk cancels; the
// dialogue starts in the clerk's documents folder.
QString chooseOpenFile(QWidget *parent, const QString &title, const QString &filter);

// Test seam: every later choice answers `path` (empty: as if cancelled)
// until answerOpenFileWithDialog().
void answerOpenFile(const QString &path);
void answerOpenFileWithDialog();

// A report file, written under a name of its own beside its path: it takes
// the name at finish() only when every byte has been written and is on the
// disk. A file that fails or is left unfinished (destroyed without
// finish()) is removed, and a file of the name stays as it was.
class ReportFile : public QSaveFile {
public:
    explicit ReportFile(const QString &path);

    // True when the file is whole under its name; false when the opening, a
    // write, the flush to the disk or the renaming failed.
    bool finish();
    // Why the file could not be written, in the system's words: the first
    // failure met.
    QString reason() const;

protected:
    // All of `data` or a failure: a short write (a disk filling up) is
    // carried on, so that its cause shows as a failed write.
    qint64 writeData(const char *data, qint64 len) override;

private:
    void failed(const QString &why);

    QString m_reason;
};

} // namespace reports
