#pragma once
// The file a report is saved into, chosen by the clerk in the desktop's save
// dialogue, framed as the program's dialogs are. Tests give the answer
// instead, so no dialogue blocks them.

#include <QString>

class QWidget;

namespace reports {

// The chosen path, or an empty text when the clerk cancels. `suggested` is
// the file name offered in the clerk's documents folder; `title` names the
// dialogue.
QString chooseSaveFile(QWidget *parent, const QString &title, const QString &suggested, const QString &filter);

// Test seam: every later choice answers `path` (empty: as if cancelled)
// until answerSaveFileWithDialog().
void answerSaveFile(const QString &path);
void answerSaveFileWithDialog();

} // namespace reports
