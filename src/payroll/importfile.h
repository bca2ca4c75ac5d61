#pragma once
// A month's items as a spreadsheet saves them as CSV: read into lines, each
// with the row number the spreadsheet shows (the header is row 1). No
// database here: what the lines name is checked by the import.
//
// The file: UTF-8 with or without its byte-order mark, or the Windows Arabic
// code page (windows-1256) when the bytes are no valid UTF-8; comma or
// semicolon separated, as the header line shows; fields quoted or not (a
// quote inside a quoted field doubled); CRLF or LF line ends. The header
// names the columns employee, kind, code, amount in that order, in any case.

#include "data/catalogues.h"
#include "i18n/texts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace payroll {

struct ImportLine {
    int row = 0;                     // as the spreadsheet numbers it
    QString employee;                // five digits
    std::optional<db::TypeKind> kind;
    QString code;                    // two digits
    QString amount;                  // a plain decimal with a point
    i18n::Message problem;           // why a field cannot be taken; empty when all can
};

struct ImportFile {
    QList<ImportLine> lines; // blank rows left out
    i18n::Message error;     // why the file is no such file; empty when it is
};

ImportFile parseImportFile(const QByteArray &bytes);

// A file for the clerk to fill in: UTF-8 with its byte-order mark (office
// spreadsheets then read Arabic right), the header and two example lines,
// their kinds in the language's words; CRLF line ends.
QByteArray importTemplate(i18n::Lang lang);

// The kind a word of the kind column names: revenue / deduction in any case,
// or the Arabic words (either hamza form of the revenue word).
std::optional<db::TypeKind> importKind(const QString &word);

} // namespace payroll
