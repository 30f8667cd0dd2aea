#include "header_text.h"

#include <QStringList>

namespace mail {

namespace {

bool isPrintableAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            return false;
    }
    return true;
}

// RFC 5322's atext: what a word of a display name may hold without quotes.
bool isAtomText(QChar c)
{
    static const QByteArray specials = "!#$%&'*+-/=?^_`{|}~";
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           specials.contains(char(c.unicode()));
}

// A display name that is a phrase of atoms: words of atext with single blanks between.
bool isPlainPhrase(const QString &name)
{
    const QStringList words = name.split(u' ');
    for (const QString &word : words) {
        if (word.isEmpty())
            return false;
        for (const QChar c : word) {
            if (!isAtomText(c))
                return false;
        }
    }
    return true;
}

QByteArray quoted(const QString &name)
{
    QByteArray text = "\"";
    for (const QChar c : name) {
        if (c == u'"' || c == u'\\')
            text += '\\';
        text += char(c.unicode());
    }
    return text + '"';
}

} // namespace

QByteArray headerWords(const QString &text)
{
    if (isPrintableAscii(text))
        return text.toLatin1();
    QByteArray words;
    QString chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!words.isEmpty())
            words += ' ';
        words += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair stays within one word.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if ((chunk + character).toUtf8().size() > 45)
            flush();
        chunk += character;
        i += length - 1;
    }
    flush();
    return words;
}

QByteArray mailbox(const QString &name, const QString &address)
{
    const QByteArray angle = '<' + address.toLatin1() + '>';
    // Line ends and tabs would break the header; a name is one line of text.
    const QString simple = name.simplified();
    if (simple.isEmpty())
        return angle;
    // Encoded words carry any character, the comma and the quote included.
    if (!isPrintableAscii(simple))
        return headerWords(simple) + ' ' + angle;
    return (isPlainPhrase(simple) ? simple.toLatin1() : quoted(simple)) + ' ' + angle;
}

} // namespace mail
