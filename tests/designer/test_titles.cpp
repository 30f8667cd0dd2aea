#include "report/designer/field_titles.h"
#include "report/designer/form_fields.h"
#include "report/designer/object_titles.h"
#include "templates/template_loader.h"

#include <gtest/gtest.h>

using namespace zreport;
using namespace zdesigner;

namespace {

// Every form a new user may open in the designer: none shows a field by its internal name,
// and no text of it comes back changed from being shown with titles.
TEST(FieldTitles, EveryBuiltinFormShowsItsFieldsByTitleAndReadsBackUnchanged)
{
    for (const QString &name : ztemplates::builtinTemplateNames()) {
        SCOPED_TRACE(name.toStdString());
        QString error;
        const auto report = ztemplates::loadBuiltinTemplate(name, &error);
        ASSERT_TRUE(report) << error.toStdString();
        QStringList titles;
        for (const FormField &field : formFields(*report)) {
            EXPECT_NE(field.title, field.expression);
            EXPECT_FALSE(titles.contains(field.title)) << field.title.toStdString();
            titles << field.title;
        }
        for (const TfrxReportPage *page : report->reportPages()) {
            for (const auto &band : page->bands) {
                for (const auto &view : band->objects) {
                    const auto *memo = dynamic_cast<const TfrxMemoView *>(view.get());
                    if (!memo)
                        continue;
                    const QString text = memo->memo.join(QLatin1Char('\n'));
                    EXPECT_EQ(textFromTitles(textWithTitles(text)), text);
                }
            }
        }
    }
}

TEST(FieldTitles, OnlyWholeFieldsInBracketsAreShownByTitle)
{
    const std::pair<const char *, const char *> cases[] = {
        {"[DSetDocs.\"NUMSCH\"]", "[№ счета]"},
        {"[SUM(<DSetDetail.\"KOLVO\">,MasterData1)]", "[SUM(<Кол-во>,MasterData1)]"},
        {"стр. [Page#] из [TotalPages#]", "стр. [Номер страницы] из [Всего страниц]"},
        // Not a field alone in its brackets, or a field of no title: kept as written.
        {"[DSetDocs.\"NUMSCH\" + 1]", "[DSetDocs.\"NUMSCH\" + 1]"},
        {"[DSetDocs.\"numsch\"]", "[DSetDocs.\"numsch\"]"},
        {"[DSetOther.\"NUMSCH\"] <DSetDocs.\"NUMSCH\"]",
         "[DSetOther.\"NUMSCH\"] <DSetDocs.\"NUMSCH\"]"},
        {"", ""},
    };
    for (const auto &[stored, shown] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(textWithTitles(QString::fromUtf8(stored)), QString::fromUtf8(shown));
        EXPECT_EQ(textFromTitles(QString::fromUtf8(shown)), QString::fromUtf8(stored));
    }
}

// A page with every role of band, two of one of them, and the objects a person may add.
const char kPage[] = R"(<TfrxReport Name="repTest">
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297">
    <TfrxReportTitle Name="ReportTitle1" Top="0" Width="700" Height="40">
      <TfrxMemoView Name="Memo1" Width="100" Height="20" Memo="Счет"/>
      <TfrxMemoView Name="Memo2" Width="100" Height="20"
          Memo="Товар получен в полном объеме и в срок, претензий не имею"/>
      <TfrxMemoView Name="Memo3" Width="100" Height="0" Frame.Typ="[ftTop]"/>
      <TfrxMemoView Name="Memo4" Width="100" Height="50" Frame.Typ="[ftLeft,ftRight,ftTop,ftBottom]"/>
      <TfrxMemoView Name="Memo5" Width="100" Height="20"/>
      <TfrxMemoView Name="Memo6" Width="100" Height="20" DataSetName="DSetDocs" DataField="DATASCH"/>
      <TfrxPictureView Name="Picture1" Width="50" Height="50" ImageName="stamp"/>
      <TfrxPictureView Name="Picture2" Width="50" Height="50"/>
    </TfrxReportTitle>
    <TfrxHeader Name="Header1" Top="50" Width="700" Height="20"/>
    <TfrxMasterData Name="MasterData1" Top="80" Width="700" Height="20"/>
    <TfrxFooter Name="Footer1" Top="110" Width="700" Height="20"/>
    <TfrxMasterData Name="MasterData2" Top="140" Width="700" Height="20"/>
    <TfrxPageFooter Name="PageFooter1" Top="170" Width="700" Height="20"/>
  </TfrxReportPage>
</TfrxReport>)";

TEST(ObjectTitles, ObjectsByWhatTheyShowAndBandsByTheirRole)
{
    QString error;
    const auto report = ztemplates::loadTemplateBytes(kPage, QStringLiteral("page.xml"), &error);
    ASSERT_TRUE(report) << error.toStdString();
    const TfrxReportPage *page = report->reportPages().front();
    const std::pair<const char *, const char *> objects[] = {
        {"Memo1", "Текст «Счет»"},
        {"Memo2", "Текст «Товар получен в полном объеме и в срок, претензий…»"},
        {"Memo3", "Линия"},
        {"Memo4", "Прямоугольник"},
        {"Memo5", "Пустой текст"},
        {"Memo6", "Текст [Дата счета]"},
        {"Picture1", "Рисунок «Печать»"},
        {"Picture2", "Рисунок"},
    };
    const auto &views = page->bands.front()->objects;
    ASSERT_EQ(views.size(), std::size(objects));
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i]->name, QLatin1String(objects[i].first));
        EXPECT_EQ(objectTitle(*views[i]), QString::fromUtf8(objects[i].second));
    }
    const char *bands[] = {"Заголовок", "Шапка таблицы", "Строки 1",
                           "Итоги",     "Строки 2",      "Нижний колонтитул"};
    ASSERT_EQ(page->bands.size(), std::size(bands));
    for (size_t i = 0; i < page->bands.size(); ++i)
        EXPECT_EQ(bandTitle(*page->bands[i]), QString::fromUtf8(bands[i]));
}

} // namespace
