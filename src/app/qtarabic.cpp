#include "app/qtarabic.h"

namespace app {

QString QtArabicTexts::translate(const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            plain += text[i];
        else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
            plain += text.mid(i++, 2); // "&&" is the ampersand itself
    }
    // No text of its own: Qt's English text stands.
    return text.isNull() ? QString() : plain;
}

} // namespace app
