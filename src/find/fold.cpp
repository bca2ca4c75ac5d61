#include "find/fold.h"

namespace find {

namespace {

// What one character becomes: itself, another, or nothing (0).
char16_t folded(char16_t c)
{
    switch (c) {
    case u'\u0622': // آ
    case u'\u0623': // أ
    case u'\u0625': // إ
    case u'\u0671': // ٱ
        return u'\u0627';
    case u'\u0649': // ى
        return u'\u064A';
    case u'\u0629': // ة
        return u'\u0647';
    case u'\u0640': // tatweel
    case u'\u0670': // dagger alef
        return 0;
    default:
        break;
    }
    if (c >= 0x064B && c <= 0x0652) // the harakat
        return 0;
    if (c >= 0x0660 && c <= 0x0669)
        return char16_t(u'0' + (c - 0x0660));
    if (c >= 0x06F0 && c <= 0x06F9)
        return char16_t(u'0' + (c - 0x06F0));
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return QChar(c).toCaseFolded().unicode();
}

bool presentationForm(QChar c)
{
    switch (c.decompositionTag()) {
    case QChar::Isolated:
    case QChar::Final:
    case QChar::Initial:
    case QChar::Medial:
        return true;
    default:
        return false;
    }
}

} // namespace

QString fold(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    const auto add = [&](QChar c) {
        if (c.isSpace()) {
            blank = !out.isEmpty();
            return;
        }
        const char16_t f = folded(c.unicode());
        if (!f)
            return;
        if (blank)
            out.append(QLatin1Char(' '));
        blank = false;
        out.append(QChar(f));
    };
    for (const QChar c : text) {
        if (c.unicode() >= 0xFB50 && presentationForm(c)) {
            for (const QChar l : c.decomposition())
                add(l);
        } else {
            add(c);
        }
    }
    return out;
}

} // namespace find
