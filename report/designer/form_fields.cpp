#include "form_fields.h"

#include "field_titles.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace zdesigner {

using namespace zreport;

namespace {

FormField titled(const QString &expression)
{
    const QString title = textWithTitles(expression);
    return {expression, title};
}

} // namespace

std::vector<FormField> formFields(const TfrxReport &report)
{
    static const QRegularExpression fieldReference(
        QStringLiteral(R"re(([A-Za-z_][A-Za-z0-9_]*)\."([^"\]]+)")re"));
    QSet<QString> expressions;
    for (const DatasetItem &item : report.datasets) {
        const QString dataset = item.dataSet ? item.dataSet->userName : item.dataSetName;
        for (const QString &field : titledFields(dataset))
            expressions.insert(field);
    }
    for (const TfrxReportPage *page : report.reportPages()) {
        for (const auto &band : page->bands) {
            for (const auto &view : band->objects) {
                if (!view->dataSetName.isEmpty() && !view->dataField.isEmpty())
                    expressions.insert(
                        QStringLiteral("[%1.\"%2\"]").arg(view->dataSetName, view->dataField));
                const auto *memo = dynamic_cast<const TfrxMemoView *>(view.get());
                if (!memo)
                    continue;
                auto match = fieldReference.globalMatch(memo->text());
                while (match.hasNext()) {
                    const QRegularExpressionMatch m = match.next();
                    expressions.insert(
                        QStringLiteral("[%1.\"%2\"]").arg(m.captured(1), m.captured(2)));
                }
            }
        }
    }
    std::vector<FormField> fields;
    for (const QString &expression : expressions)
        fields.push_back(titled(expression));
    std::sort(fields.begin(), fields.end(), [](const FormField &a, const FormField &b) {
        return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
    });
    for (const char *variable : {"[Date]", "[Time]", "[Page#]", "[TotalPages#]", "[Line#]"})
        fields.push_back(titled(QLatin1String(variable)));
    return fields;
}

} // namespace zdesigner
