#pragma once

#include "report/report_model.h"

#include <QString>
#include <vector>

namespace zdesigner {

// One thing a memo of the form may show: its bracket expression as stored
// ("[DSetDocs."NUMSCH"]") and the title a person chooses it by ("[№ счета]"; the expression
// itself when it has no title).
struct FormField {
    QString expression;
    QString title;
};

// What a memo of the form may show: the fields its objects use and the titled fields of the
// datasets it reads, by title, then the variables of the engine ("[Date]", "[Page#]", ...).
std::vector<FormField> formFields(const zreport::TfrxReport &report);

} // namespace zdesigner
