#include "object_titles.h"

#include "field_titles.h"

#include "images/business_image.h"

#include <QRegularExpression>

namespace zdesigner {

using namespace zreport;

namespace {

constexpr qsizetype kLongestText = 50; // characters of a text kept in its object's title

QString pictureTitle(const TfrxPictureView &picture)
{
    if (picture.imageName.isEmpty())
        return QStringLiteral("Рисунок");
    return QStringLiteral("Рисунок «%1»").arg(imageCaption(picture.imageName));
}

// An empty memo is drawn by its frame: a whole one is a rectangle, a side of one a line.
QString emptyMemoTitle(const TfrxMemoView &memo)
{
    const unsigned allSides = ftLeft | ftRight | ftTop | ftBottom;
    if ((memo.frame.typ & allSides) == allSides)
        return QStringLiteral("Прямоугольник");
    if (memo.frame.typ & allSides)
        return QStringLiteral("Линия");
    return QStringLiteral("Пустой текст");
}

QString shortened(const QString &text)
{
    if (text.size() <= kLongestText)
        return text;
    // Cut at the last blank before the limit, unless that leaves too little.
    qsizetype cut = text.lastIndexOf(QLatin1Char(' '), kLongestText);
    if (cut < kLongestText / 2)
        cut = kLongestText;
    return text.left(cut).trimmed() + QStringLiteral("…");
}

const char *roleOf(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle:
        return "Заголовок";
    case BandKind::Header:
        return "Шапка таблицы";
    case BandKind::MasterData:
        return "Строки";
    case BandKind::Footer:
        return "Итоги";
    case BandKind::PageFooter:
        break;
    }
    return "Нижний колонтитул";
}

} // namespace

QString imageCaption(const QString &imageName)
{
    for (const zimages::Slot slot : zimages::kSlots) {
        if (zimages::slotName(slot) == imageName)
            return zimages::slotCaption(slot);
    }
    return imageName;
}

QString memoShownText(const TfrxMemoView &memo)
{
    if (memo.memo.isEmpty() && !memo.dataSetName.isEmpty() && !memo.dataField.isEmpty())
        return QStringLiteral("[%1.\"%2\"]").arg(memo.dataSetName, memo.dataField);
    return memo.memo.join(QLatin1Char('\n'));
}

QString memoTextWithTitles(const TfrxMemoView &memo)
{
    return textWithTitles(memoShownText(memo));
}

QString objectTitle(const TfrxView &view)
{
    if (const auto *picture = dynamic_cast<const TfrxPictureView *>(&view))
        return pictureTitle(*picture);
    const auto *memo = dynamic_cast<const TfrxMemoView *>(&view);
    if (!memo)
        return view.name;
    const QString text = memoTextWithTitles(*memo).simplified();
    if (text.isEmpty())
        return emptyMemoTitle(*memo);
    static const QRegularExpression oneExpression(QStringLiteral(R"(^\[[^\[\]]*\]$)"));
    if (oneExpression.match(text).hasMatch())
        return QStringLiteral("Текст ") + text;
    return QStringLiteral("Текст «%1»").arg(shortened(text));
}

QString bandTitle(const TfrxBand &band)
{
    const QString role = QString::fromUtf8(roleOf(band.kind()));
    const auto *page = dynamic_cast<const TfrxReportPage *>(band.parent);
    if (!page)
        return role;
    int alike = 0, number = 0;
    for (const auto &other : page->bands) {
        if (other->kind() != band.kind())
            continue;
        ++alike;
        if (other.get() == &band)
            number = alike;
    }
    return alike > 1 ? QStringLiteral("%1 %2").arg(role).arg(number) : role;
}

} // namespace zdesigner
