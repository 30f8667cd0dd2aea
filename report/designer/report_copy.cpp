#include "report_copy.h"

#include "templates/template_loader.h"
#include "templates/template_writer.h"

namespace zdesigner {

std::unique_ptr<zreport::TfrxReport> copyOfReport(const zreport::TfrxReport &report, QString *error)
{
    auto copy =
        ztemplates::loadTemplateBytes(ztemplates::writeTemplate(report), report.name, error);
    if (copy) {
        copy->images = report.images;
        copy->documentTitle = report.documentTitle;
    }
    return copy;
}

} // namespace zdesigner
