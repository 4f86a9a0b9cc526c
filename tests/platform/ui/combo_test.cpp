#include "sheet.h"

#include "platform/data/cursor.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::layout;
using orv::test::Driver;
using orv::test::fields;
using orv::test::Sheet;

namespace {

// An in-memory list of (description, code) rows, as a query or a table gives them.
std::unique_ptr<data::Cursor> rows(std::initializer_list<std::pair<const char*, const char*>> list)
{
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("sql_test"));
    def->add(QStringLiteral("oms"), data::FieldType::Char, 30);
    def->add(QStringLiteral("code"), data::FieldType::Char, 6);
    auto c = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("sql_test"));
    for (const auto& [oms, code] : list) {
        c->append();
        c->setValue(0, Value(QString::fromUtf8(oms)));
        c->setValue(1, Value(QString::fromUtf8(code)));
    }
    return c;
}

ComboBox& comboOf(Sheet& f, const char* name)
{
    return *dynamic_cast<ComboBox*>(f.control(QString::fromLatin1(name)));
}

TEST(ComboBox, AQueryRunsAgainOnlyWhenAParameterChangedAndTypingSearchesItsFirstColumn)
{
    Driver drive;
    int runs = 0;
    QString type = QStringLiteral("A");
    auto source = RowSource::query(
        [&](const std::vector<Value>& p) {
            ++runs;
            if (p.at(0).text() == QLatin1String("A"))
                return rows({{"BRUSSEL", "1000"}, {"BRUGGE", "8000"}, {"ANTWERPEN", "2000"}});
            return rows({{"GENT", "9000"}, {"O'HARE", "9999"}});
        },
        {[&type] { return Value(type); }});
    Sheet f(Form {{"Gemeente", combo(fields().code, source)}, {"Omschrijving", text(fields().oms)}});
    Driver::activate(f);
    const int afterBuild = runs;
    f.refreshControls();
    f.refreshControls();
    EXPECT_EQ(runs, afterBuild); // unchanged parameter: no new query

    drive.click(f, "f_code");
    drive.type(f, QStringLiteral("br"));
    EXPECT_EQ(drive.text(f, "f_code"), QStringLiteral("BRUSSEL")); // the first in list order
    drive.type(f, QStringLiteral("x")); // continues neither: dropped
    EXPECT_EQ(comboOf(f, "f_code").searchText(), QStringLiteral("br"));
    drive.type(f, QStringLiteral("ug"));
    EXPECT_EQ(drive.text(f, "f_code"), QStringLiteral("BRUGGE"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_code").text(), QStringLiteral("8000"));

    type = QStringLiteral("B"); // a value with a quote in the other list
    f.refreshControls();
    EXPECT_EQ(runs, afterBuild + 1);
    drive.click(f, "f_code");
    drive.type(f, QStringLiteral("o"));
    EXPECT_EQ(drive.text(f, "f_code"), QStringLiteral("O'HARE"));
    drive.key(f, Qt::Key_Delete); // empties the search: the first item
    EXPECT_EQ(drive.text(f, "f_code"), QStringLiteral("GENT"));
    drive.key(f, Qt::Key_F4);
    EXPECT_EQ(runs, afterBuild + 2); // F4 runs it on demand
}

TEST(ComboBox, ValueListsAndTablesClearWithBackspaceAndSelectFirstStoresTheFirstItem)
{
    Driver drive;
    auto table = rows({{"Particulier", "P"}, {"Bedrijf", "B"}});
    const data::TableDef& def = table->table();
    Sheet f(Form {
        {"Soort",
         combo(fields().soort, RowSource::table([&] { return table.get(); }, FieldRef(&def, 0), FieldRef(&def, 1)))
             .selectFirst()},
        {"Code", combo(fields().code, {{"Eén", Value("1")}, {"Twee", Value("2")}}).allowEmpty()},
    });
    Driver::activate(f);
    EXPECT_EQ(f.value("f_soort").text(), QStringLiteral("P")); // chosen and stored by the refresh
    f.set("f_code", Value("2"));
    drive.click(f, "f_code");
    drive.key(f, Qt::Key_Backspace);
    EXPECT_EQ(comboOf(f, "f_code").combo()->currentIndex(), -1); // empty allowed
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_code").text(), QString());
    drive.click(f, "f_soort");
    drive.key(f, Qt::Key_Down);
    drive.key(f, Qt::Key_Backspace);
    EXPECT_EQ(drive.text(f, "f_soort"), QStringLiteral("Particulier")); // not empty: the first
    EXPECT_EQ(comboOf(f, "f_soort").searchList(QStringLiteral("bed"), false), 2);
    EXPECT_EQ(comboOf(f, "f_soort").searchList(QStringLiteral("bed"), true), 0);
    // A row added to the table is listed at the next refresh.
    table->append();
    table->setValue(0, Value("Overheid"));
    table->setValue(1, Value("O"));
    f.refreshControls();
    EXPECT_EQ(comboOf(f, "f_soort").combo()->count(), 3);
    // Browsing: the box is closed and keeps its value.
    f.setState(ui::FormState::Browse);
    f.refreshControls();
    EXPECT_FALSE(comboOf(f, "f_soort").combo()->isEnabled());
}

TEST(ComboBox, AnEditableComboCompletesTypingAndKeepsNewTexts)
{
    Driver drive;
    int changes = 0;
    Sheet f(Form {
        {"Omschrijving",
         combo(fields().oms, {{"Levering", Value("Levering")}, {"Lening", Value("Lening")}}).allowInput().onChange([&] {
             ++changes;
         })},
        {"Code", text(fields().code)}});
    Driver::activate(f);
    drive.click(f, "f_oms");
    QLineEdit* le = comboOf(f, "f_oms").combo()->lineEdit();
    ASSERT_NE(le, nullptr);
    le->clear();
    drive.key(f, Qt::Key_L);
    drive.key(f, Qt::Key_E);
    EXPECT_EQ(le->text(), QStringLiteral("Levering"));
    EXPECT_EQ(le->selectedText(), QStringLiteral("vering"));
    drive.key(f, Qt::Key_N);
    EXPECT_EQ(le->text(), QStringLiteral("Lening"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_oms").text(), QStringLiteral("Lening"));
    EXPECT_EQ(changes, 1);
    // A text that is not listed is stored and joins the list.
    drive.click(f, "f_oms");
    le->clear();
    for (auto k : {Qt::Key_H, Qt::Key_U, Qt::Key_U, Qt::Key_R})
        drive.key(f, k);
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_oms").text(), QStringLiteral("huur"));
    f.refreshControls();
    EXPECT_EQ(comboOf(f, "f_oms").combo()->findText(QStringLiteral("huur")), 2);
    // Shift+"*" switches the completion off, with a notice.
    drive.click(f, "f_oms");
    drive.key(f, Qt::Key_Asterisk, Qt::ShiftModifier);
    EXPECT_FALSE(comboOf(f, "f_oms").autoSearch);
    EXPECT_EQ(currentNotice(), QStringLiteral("Autosearch off"));
    // Browsing: off as every list, showing its text; a click neither drops it down nor takes the focus.
    f.setState(ui::FormState::Browse);
    f.refreshControls();
    QComboBox* box = comboOf(f, "f_oms").combo();
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(le->isReadOnly());
    EXPECT_EQ(le->text(), QStringLiteral("huur"));
    drive.click(f, "f_oms");
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_FALSE(box->hasFocus());
}

// A choice is as wide as its widest item, as a combo box that adjusts to its contents, also after its items
// changed; its list is made only when it opens.
TEST(ComboBox, IsAsWideAsItsWidestItemAndMakesItsListOnlyWhenItOpens)
{
    Sheet f(Form {{"Soort", combo(fields().soort, {{"EUR", Value("E")}, {"Belastingsplichtige", Value("B")}})}});
    Driver::activate(f);
    ComboBox& control = comboOf(f, "f_soort");
    QComboBox* box = control.combo();
    const auto adjusted = [box] {
        QComboBox reference(box->parentWidget());
        reference.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        reference.setMinimumContentsLength(box->minimumContentsLength());
        for (int i = 0; i < box->count(); ++i)
            reference.addItem(box->itemText(i));
        return reference.sizeHint();
    };
    EXPECT_TRUE(box->findChildren<QAbstractItemView*>().empty()) << "no list before it opens";
    EXPECT_EQ(box->sizeHint(), adjusted());
    for (const std::vector<ComboBox::Item>& items :
         {std::vector<ComboBox::Item> {{QStringLiteral("Intracommunautaire levering van diensten"), Value("I")}},
          std::vector<ComboBox::Item> {{QStringLiteral("A"), Value("A")}}, std::vector<ComboBox::Item> {}}) {
        control.setItems(items);
        EXPECT_EQ(box->sizeHint(), adjusted()) << box->count() << " items";
    }
    EXPECT_TRUE(box->findChildren<QAbstractItemView*>().empty());
}

} // namespace
