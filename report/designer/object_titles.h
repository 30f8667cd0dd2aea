#pragma once

#include "report/report_model.h"

#include <QString>

// What a person calls the objects and bands of a form: by what they show and the part of the
// form they are, never by the names the template keeps for them ("Memo8", "MasterData1").
namespace zdesigner {

// "Текст «Образец платежного поручения»", "Текст [№ счета]", "Рисунок «Логотип»", "Линия",
// "Прямоугольник"; a long text is cut short.
QString objectTitle(const zreport::TfrxView &view);

// "Заголовок", "Шапка таблицы", "Строки", "Итоги", "Нижний колонтитул"; with its number
// among the bands of that role when the page has several ("Строки 2").
QString bandTitle(const zreport::TfrxBand &band);

// The image a picture asks for as the requisites window calls it: "Логотип" for "logo"; a
// name of no slot as it is.
QString imageCaption(const QString &imageName);

// What a memo shows: its text, or the field it is bound to, as the template keeps it.
QString memoShownText(const zreport::TfrxMemoView &memo);
// The same with titles in place of the stored expressions, as the designer draws it.
QString memoTextWithTitles(const zreport::TfrxMemoView &memo);

} // namespace zdesigner
