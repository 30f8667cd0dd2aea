#include "field_titles.h"

#include <QHash>
#include <QRegularExpression>

namespace zdesigner {

namespace {

// Titles as the windows show them: the requisites' captions, the columns of the register,
// its lines and the reference books, the boxes of the document editor, the debtors' columns.
// What belongs to the business and what to the client is told in brackets, since both have
// a name, a BIN and a bank. Every title is different from every other.
struct Entry {
    const char *dataset; // empty for a variable of the engine
    const char *field;
    const char *title;
};
const Entry kEntries[] = {
    {"DSetRekvizity", "NAMEORG", "Наименование организации (реквизиты)"},
    {"DSetRekvizity", "BINIIN", "БИН(ИИН) (реквизиты)"},
    {"DSetRekvizity", "RNN", "Свидетельство НДС (реквизиты)"},
    {"DSetRekvizity", "KBE", "КБЕ (реквизиты)"},
    {"DSetRekvizity", "ADRES", "Адрес (реквизиты)"},
    {"DSetRekvizity", "TEL", "Телефоны (реквизиты)"},
    {"DSetRekvizity", "RUK", "Руководитель (реквизиты)"},
    {"DSetRekvizity", "GLBUX", "Главный бухгалтер (реквизиты)"},
    {"DSetRekvizity", "IIK", "ИИК (реквизиты)"},
    {"DSetRekvizity", "BANK", "Банк (реквизиты)"},
    {"DSetRekvizity", "BIK", "БИК (реквизиты)"},

    {"DSetDocs", "NAMEORG", "Наименование компании (клиент)"},
    {"DSetDocs", "BINIIN", "БИН(ИИН) (клиент)"},
    {"DSetDocs", "KBE", "КБЕ (клиент)"},
    {"DSetDocs", "ADRES", "Адрес (клиент)"},
    {"DSetDocs", "tel", "Телефоны (клиент)"},
    {"DSetDocs", "IIK", "ИИК (клиент)"},
    {"DSetDocs", "BANK", "Банк (клиент)"},
    {"DSetDocs", "BIK", "БИК (клиент)"},
    {"DSetDocs", "KOMU", "Выдана кому"},
    {"DSetDocs", "gruzot", "Грузоотправитель"},
    {"DSetDocs", "gruzopol", "Грузополучатель"},
    {"DSetDocs", "NUMSCH", "№ счета"},
    {"DSetDocs", "DATASCH", "Дата счета"},
    {"DSetDocs", "NUMSCHF", "№ счет-фактуры"},
    {"DSetDocs", "DATASCHF", "Дата счет-фактуры"},
    {"DSetDocs", "NUMACT", "№ акта выполненных работ"},
    {"DSetDocs", "DATAACT", "Дата акта выполненных работ"},
    {"DSetDocs", "NUMNAKL", "№ накладной на отпуск товара"},
    {"DSetDocs", "DATANAKL", "Дата накладной на отпуск товара"},
    {"DSetDocs", "NUMPRIX", "№ приходного кассового ордера"},
    {"DSetDocs", "DATAPRIX", "Дата приходного кассового ордера"},
    {"DSetDocs", "NUMDOV", "№ доверенности"},
    // The editor keeps the payment order's value date and purpose in the power of attorney's
    // columns.
    {"DSetDocs", "DATADOV", "Дата доверенности или валютирования"},
    {"DSetDocs", "DEISTVDO", "Доверенность действительна до"},
    {"DSetDocs", "Docum", "Документ, удостоверяющий личность"},
    {"DSetDocs", "NUM_DATANARYAD", "Основание доверенности или назначение платежа"},
    {"DSetDocs", "NUMPLAT", "№ платежного поручения"},
    {"DSetDocs", "DATAPLAT", "Дата платежного поручения"},
    {"DSetDocs", "KNP", "КНП"},
    {"DSetDocs", "KBK", "КБК"},
    {"DSetDocs", "OSNOVANIE", "Основание"},
    {"DSetDocs", "USLOVOPLATY", "Условия оплаты"},
    {"DSetDocs", "PUNKTNAZN", "Пункт назначения"},
    {"DSetDocs", "PODOVER", "По доверенности"},
    {"DSetDocs", "SPOSOBOTPR", "Способ отправления"},
    {"DSetDocs", "NAKL", "Товарно-транспортная накладная"},
    {"DSetDocs", "STNDS", "Ставка НДС"},
    {"DSetDocs", "SUMBEZNDS", "Итого стоимость без НДС"},
    {"DSetDocs", "VTNDS", "В том числе НДС"},
    {"DSetDocs", "STREALIZSUM", "Итого стоимость реализации"},
    {"DSetDocs", "SUMPROPIS", "Сумма прописью"},
    {"DSetDocs", "SUMTOV", "Количество товара"},
    {"DSetDocs", "sumtovpropis", "Количество товара прописью"},

    // The lines by the column titles of the document's table: what the table's heading of the
    // form above them says too, short enough for the narrow cells of a line.
    {"DSetDetail", "NUM", "№"},
    {"DSetDetail", "NAME", "Наименование"},
    {"DSetDetail", "EDIZM", "Ед.изм."},
    {"DSetDetail", "KOLVO", "Кол-во"},
    {"DSetDetail", "kolpropis", "Кол-во прописью"},
    {"DSetDetail", "CENASHT", "Цена"},
    {"DSetDetail", "cenashtbeznds", "Цена без НДС"},
    {"DSetDetail", "CENASUMBEZNDS", "Ст-ть без НДС"},
    {"DSetDetail", "beznds", "Ст. НДС или «без НДС»"},
    {"DSetDetail", "SUMNDS", "Сум.НДС"},
    {"DSetDetail", "STAKCIZ", "Ст.акциз"},
    {"DSetDetail", "SUMAKCIZ", "Сум.акциз"},
    {"DSetDetail", "STREALIZ", "Ст-ть реализации"},

    {"DSetOrg", "NAMEORG", "Наименование (организации)"},
    {"DSetOrg", "BINIIN", "БИН(ИИН) (организации)"},
    {"DSetOrg", "RNN", "РНН (организации)"},
    {"DSetOrg", "KBE", "КБЕ (организации)"},
    {"DSetOrg", "ADRES", "Адрес (организации)"},
    {"DSetOrg", "TEL", "Телефоны (организации)"},
    {"DSetOrg", "IIK", "ИИК (организации)"},
    {"DSetOrg", "BANK", "Банк (организации)"},
    {"DSetOrg", "BIK", "БИК (организации)"},

    {"DSetNomenkl", "NAME", "Наименование (товары)"},
    {"DSetNomenkl", "EDIZM", "Единица измерения (товары)"},
    {"DSetNomenkl", "CENA", "Стоимость (товары)"},
    {"DSetNomenkl", "OSTATOK", "Остаток (товары)"},

    {"DSetKNP", "KNP", "КНП (справочник)"},
    {"DSetKNP", "NAME", "Описание КНП (справочник)"},

    // The debtors and the act's lines by their columns, like the document's lines.
    {"DSetDolzhniki", "NAMEORG", "Клиент"},
    {"DSetDolzhniki", "BINIIN", "БИН/ИИН"},
    {"DSetDolzhniki", "INVOICED", "Выставлено"},
    {"DSetDolzhniki", "PAID", "Оплачено"},
    {"DSetDolzhniki", "DUE", "Долг"},
    {"DSetDolzhniki", "NOTDUE", "Не наступил срок"},
    {"DSetDolzhniki", "DAYS1TO30", "1–30 дней"},
    {"DSetDolzhniki", "DAYS31TO60", "31–60 дней"},
    {"DSetDolzhniki", "DAYS61TO90", "61–90 дней"},
    {"DSetDolzhniki", "OVER90", "Более 90 дней"},
    {"DSetDolzhniki", "ADVANCE", "Аванс"},
    {"DSetItogo", "NADATU", "Дата отчета"},
    {"DSetItogo", "INVOICED", "Выставлено (итого)"},
    {"DSetItogo", "PAID", "Оплачено (итого)"},
    {"DSetItogo", "DUE", "Долг (итого)"},
    {"DSetItogo", "NOTDUE", "Не наступил срок (итого)"},
    {"DSetItogo", "DAYS1TO30", "1–30 дней (итого)"},
    {"DSetItogo", "DAYS31TO60", "31–60 дней (итого)"},
    {"DSetItogo", "DAYS61TO90", "61–90 дней (итого)"},
    {"DSetItogo", "OVER90", "Более 90 дней (итого)"},
    {"DSetItogo", "ADVANCE", "Аванс (итого)"},

    {"DSetAkt", "PERIOD", "Период сверки"},
    {"DSetAkt", "BETWEEN", "Между кем составлен акт"},
    {"DSetAkt", "GROUND", "Договор"},
    {"DSetAkt", "OPENING", "Вступление акта"},
    {"DSetAkt", "OURHEAD", "По нашим данным"},
    {"DSetAkt", "CLIENTHEAD", "По данным клиента"},
    {"DSetAkt", "RUK", "Руководитель (акт сверки)"},
    {"DSetAkt", "GLBUX", "Главный бухгалтер (акт сверки)"},
    {"DSetAkt", "CONCLUSION", "Итог сверки по нашим данным"},
    {"DSetAkt", "CLIENTCONCLUSION", "Итог сверки по данным клиента"},
    {"DSetAkt", "FROMBUSINESS", "От нашей организации"},
    {"DSetAkt", "FROMCLIENT", "От клиента"},
    {"DSetAkt", "TURN_D", "Оборот Дт"},
    {"DSetAkt", "TURN_C", "Оборот Кт"},
    {"DSetAkt", "CLOSE_D", "Сальдо Дт"},
    {"DSetAkt", "CLOSE_C", "Сальдо Кт"},
    {"DSetAkt", "CTURN_D", "Оборот Дт (клиент)"},
    {"DSetAkt", "CTURN_C", "Оборот Кт (клиент)"},
    {"DSetAkt", "CCLOSE_D", "Сальдо Дт (клиент)"},
    {"DSetAkt", "CCLOSE_C", "Сальдо Кт (клиент)"},
    {"DSetAktRows", "DATE", "Дата"},
    {"DSetAktRows", "DOC", "Документ"},
    {"DSetAktRows", "DEBIT", "Дебет"},
    {"DSetAktRows", "CREDIT", "Кредит"},
    {"DSetAktRows", "CDATE", "Дата (клиент)"},
    {"DSetAktRows", "CDOC", "Документ (клиент)"},
    {"DSetAktRows", "CDEBIT", "Дебет (клиент)"},
    {"DSetAktRows", "CCREDIT", "Кредит (клиент)"},

    {"", "Date", "Дата печати"},
    {"", "Time", "Время печати"},
    {"", "Page#", "Номер страницы"},
    {"", "Page", "Страница"},
    {"", "TotalPages#", "Всего страниц"},
    {"", "Line#", "Номер строки по порядку"},
    {"", "Line", "Номер строки"},
};

QString expressionOf(const Entry &entry)
{
    const QString field = QString::fromUtf8(entry.field);
    return *entry.dataset ? QStringLiteral("%1.\"%2\"").arg(QLatin1String(entry.dataset), field)
                          : field;
}

struct Titles {
    QHash<QString, QString> byExpression;
    QHash<QString, QString> byTitle;
};

const Titles &titles()
{
    static const Titles all = [] {
        Titles t;
        for (const Entry &entry : kEntries) {
            const QString expression = expressionOf(entry);
            const QString title = QString::fromUtf8(entry.title);
            t.byExpression.insert(expression, title);
            t.byTitle.insert(title, expression);
        }
        return t;
    }();
    return all;
}

// One `[...]` or `<...>` holding no other bracket; the engine's expressions nest fields in
// angle brackets inside square ones: [SUM(<DSetDetail."KOLVO">,MasterData1)].
QString replaceEnclosed(const QString &text, const QHash<QString, QString> &replacements)
{
    static const QRegularExpression enclosed(QStringLiteral(R"(\[([^\[\]<>]+)\]|<([^\[\]<>]+)>)"));
    QString result;
    qsizetype from = 0;
    auto match = enclosed.globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        const bool square = m.capturedLength(1) > 0;
        const QString inside = m.captured(square ? 1 : 2);
        const auto found = replacements.constFind(inside);
        if (found == replacements.cend())
            continue;
        result += QStringView(text).mid(from, m.capturedStart() - from);
        result += square ? QLatin1Char('[') : QLatin1Char('<');
        result += *found;
        result += square ? QLatin1Char(']') : QLatin1Char('>');
        from = m.capturedEnd();
    }
    if (from == 0)
        return text;
    result += QStringView(text).mid(from);
    return result;
}

} // namespace

QString fieldTitle(QStringView expression)
{
    return titles().byExpression.value(expression.toString());
}

QStringList titledFields(const QString &dataset)
{
    QStringList fields;
    for (const Entry &entry : kEntries) {
        if (*entry.dataset && dataset == QLatin1String(entry.dataset))
            fields << QLatin1Char('[') + expressionOf(entry) + QLatin1Char(']');
    }
    return fields;
}

QString textWithTitles(const QString &stored)
{
    return replaceEnclosed(stored, titles().byExpression);
}

QString textFromTitles(const QString &shown)
{
    return replaceEnclosed(shown, titles().byTitle);
}

} // namespace zdesigner
