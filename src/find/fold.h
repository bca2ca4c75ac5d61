#pragma once
// The form in which the employee finder compares names and numbers: two
// spellings a reader takes for the same word fold to the same text.

#include <QString>
#include <QStringView>

namespace find {

// Folds `text` for matching:
// - the alef forms (أ إ آ ٱ) read as the bare alef ا, alef maqsura ى as ي
//   and ta marbuta ة as ه;
// - tatweel ـ and the harakat (U+064B to U+0652, and the dagger alef U+0670)
//   are dropped;
// - the letter forms a keyboard sends as presentation forms (the lam-alef
//   ligatures) read as their letters;
// - the Arabic-Indic digits read as 0 to 9;
// - Latin letters are case-folded;
// - blanks are trimmed and each run of them reads as one blank.
QString fold(QStringView text);

} // namespace find
