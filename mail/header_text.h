#pragma once

#include <QByteArray>
#include <QString>

namespace mail {

// Text of a header as it may be written: ASCII as it is, anything else as RFC 2047 encoded
// words, each short enough for one line. For the subject and the attachments' file names.
QByteArray headerWords(const QString &text);

// "Name <address>" for From, To, Cc or Reply-To (RFC 5322): a name of plain words goes as it
// is, one with a comma, quote, point or other special character as a quoted string, one with
// characters beyond ASCII as encoded words; no name gives "<address>".
QByteArray mailbox(const QString &name, const QString &address);

} // namespace mail
