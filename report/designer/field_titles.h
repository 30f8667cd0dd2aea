#pragma once

#include <QString>
#include <QStringList>

// The fields and variables a form prints, as a person knows them: the titles the windows
// give them ("Наименование организации (реквизиты)" for DSetRekvizity."NAMEORG"), shown in
// place of the expressions the template stores. The stored text is never rewritten by
// showing it: a text shown with titles reads back to the same bytes.
namespace zdesigner {

// The title of what stands inside a bracket or angle expression (`DSetDocs."NUMSCH"`,
// `Page#`); empty for one without a title.
QString fieldTitle(QStringView expression);

// The datasets whose fields have titles, and those fields as bracket expressions
// ("[DSetDocs."NUMSCH"]"), in the order of the windows.
QStringList titledFields(const QString &dataset);

// Each `[field]` and `<field>` of a stored text with a title, shown as `[title]`, `<title>`;
// anything else as it is.
QString textWithTitles(const QString &stored);

// Back from what textWithTitles shows, after a person changed it: each `[title]` and
// `<title>` to its stored expression.
QString textFromTitles(const QString &shown);

} // namespace zdesigner
