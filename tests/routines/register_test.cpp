/*
 * Settings and permissions are written through one session and read back through the routines,
 * once per database engine, while the DoForm test needs no database and watches a recording form
 * host instead. The outcome depends on more than the tables: the register switch, the maker flag,
 * the current user, the workstation and the form host are set outside the session passed to the
 * routines. A test therefore sets the ones it relies on before the call. The tables must exist
 * before the first routine runs.
 */
#include "dossier.h"
#include "routines/register.h"
#include "schema/logs.h"
#include "schema/shell.h"
#include "session/app.h"

using namespace orv;
using namespace orv::routines;

namespace {

class Register : public test::DossierTest {
protected:
    void SetUp() override
    {
        DossierTest::SetUp();
        dossier->create({&schema::register_, &schema::permis, &schema::f_usset});
    }
    void TearDown() override
    {
        // The switch and the maker flag live outside the dossier and would carry over into the
        // next test: a register left off reads back empty, and a maker passes permission checks
        // that should refuse.
        setRegisterOn(true);
        session::app().maker = false;
        DossierTest::TearDown();
    }
};

TEST_P(Register, RemembersPerUserAndKey)
{
    // A key that was never written reads as an empty string, not an error. Qt's comparison treats
    // a null and an empty QString as equal, so this does not tell the two apart.
    EXPECT_EQ(RegRead(s(), QStringLiteral("STARTFAV"), QStringLiteral("JD")), QString());
    RegSet(s(), QStringLiteral("STARTFAV"), QStringLiteral("JD"), QStringLiteral("OK"));
    RegSet(s(), QStringLiteral("STARTFAV"), QStringLiteral("AB"), QStringLiteral(""));
    // The nine leading spaces are gone when the value is read back as "3", so callers cannot count
    // on padding surviving the register.
    RegSet(s(), QStringLiteral("SRKLT"), QStringLiteral("JD"), QStringLiteral("         3"));
    EXPECT_EQ(RegRead(s(), QStringLiteral("STARTFAV"), QStringLiteral("JD")), QStringLiteral("OK"));
    EXPECT_EQ(RegRead(s(), QStringLiteral("SRKLT"), QStringLiteral("JD")), QStringLiteral("3"));
    RegSet(s(), QStringLiteral("STARTFAV"), QStringLiteral("JD"), QStringLiteral("NEE"));
    EXPECT_EQ(RegRead(s(), QStringLiteral("STARTFAV"), QStringLiteral("JD")), QStringLiteral("NEE"));
    // Five lines up JD's "OK" was replaced in place, and AB's empty value still has a row:
    // STARTFAV/JD, STARTFAV/AB and SRKLT/JD make 3. Appending on each write would give 4.
    EXPECT_EQ(s().select(schema::register_).count(), 3);
    // "SRK" is another key than "SRKLT".
    EXPECT_EQ(RegRead(s(), QStringLiteral("SRK"), QStringLiteral("JD")), QString());

    // The stock terminal keeps nothing.
    setRegisterOn(false);
    EXPECT_EQ(RegRead(s(), QStringLiteral("STARTFAV"), QStringLiteral("JD")), QString());
    // A write while the register is off is dropped, not held back: after switching on again the
    // key still reads empty.
    RegSet(s(), QStringLiteral("FAVICO"), QStringLiteral("JD"), QStringLiteral("OK"));
    setRegisterOn(true);
    EXPECT_EQ(RegRead(s(), QStringLiteral("FAVICO"), QStringLiteral("JD")), QString());
}

TEST_P(Register, PermissionsRefuseOnlyWhatARowTakesAway)
{
    auto add = [&](const char* key, const char* user, bool allowed, bool edit) {
        data::Record r(schema::permis);
        r.set(schema::permis.per_code, QString::fromLatin1(key));
        r.set(schema::permis.per_user, QString::fromLatin1(user));
        r.set(schema::permis.per_actief, allowed);
        r.set(schema::permis.per_edit, edit);
        s().select(schema::permis).appendRecord(r);
    };
    // JD's first row refuses viewing and editing, the second refuses editing alone. AB's row
    // grants both, which is also the answer without any row.
    add("FACTUUR", "JD", false, false);
    add("KLANT", "JD", true, false);
    add("BEST", "AB", true, true);
    struct Case {
        const char* user;
        const char* key;
        bool edit;
        bool allowed;
    };
    // Besides the rows themselves, the cases cover a row of another user (AB asks for FACTUUR), a
    // key without a row (STAT) and a key that is merely the start of a stored one (FACT), all of
    // which are allowed.
    for (const Case& c :
         {Case {"JD", "FACTUUR", false, false}, Case {"JD", "KLANT", false, true}, Case {"JD", "KLANT", true, false},
          Case {"AB", "BEST", true, true}, Case {"AB", "FACTUUR", false, true}, Case {"JD", "STAT", true, true},
          Case {"JD", "FACT", false, true}})
        EXPECT_EQ(PerUser(s(), QString::fromLatin1(c.user), QString::fromLatin1(c.key), c.edit), c.allowed)
            << c.user << " " << c.key << " " << c.edit;

    // A user's rows are read in one statement and answer every key after it, until a permission is written.
    const auto& activity = s().database().connection().activity;
    // CD has not been asked about before, so the first of the five calls has to read. CD has no
    // rows either, so the single statement shows that an empty answer is remembered as well.
    const qint64 before = activity.statements;
    for (const char* key : {"FACTUUR", "KLANT", "OFFERTE", "STAT", "BEST"})
        PerUser(s(), QStringLiteral("CD"), QString::fromLatin1(key));
    EXPECT_EQ(activity.statements - before, 1);
    EXPECT_TRUE(PerUser(s(), QStringLiteral("JD"), QStringLiteral("STAT")));
    // JD's rows were already read by the cases above, so this new row is seen only if writing it
    // discards what was remembered.
    add("STAT", "JD", false, true);
    EXPECT_FALSE(PerUser(s(), QStringLiteral("JD"), QStringLiteral("STAT")));
    // Asking for edit looks at per_edit alone: the row has per_actief false and per_edit true, so
    // viewing is refused and editing allowed.
    EXPECT_TRUE(PerUser(s(), QStringLiteral("JD"), QStringLiteral("STAT"), true));

    // The maker flag overrides a stored refusal; FACTUUR is still shut for JD in the table.
    session::app().maker = true;
    EXPECT_TRUE(PerUser(s(), QStringLiteral("JD"), QStringLiteral("FACTUUR")));
    session::app().maker = false;
    session::app().user = QStringLiteral("JD");
    EXPECT_FALSE(perCurrentUser(QStringLiteral("FACTUUR"), false));
}

TEST_P(Register, RemembersPerWorkstation)
{
    session::app().workstation = QStringLiteral("KASSA1");
    EXPECT_EQ(MachineRegisterKey(s(), QStringLiteral("LBL")), QString());
    // With a third argument the call stores the value but returns what was there before, so the
    // first write gives an empty string.
    EXPECT_EQ(MachineRegisterKey(s(), QStringLiteral("LBL"), QStringLiteral("Zebra")), QString());
    EXPECT_EQ(MachineRegisterKey(s(), QStringLiteral("LBL")), QStringLiteral("Zebra"));
    MachineRegisterKey(s(), QStringLiteral("LBL"), QStringLiteral("Brother"));
    session::app().workstation = QStringLiteral("BUREAU");
    EXPECT_EQ(MachineRegisterKey(s(), QStringLiteral("LBL")), QString());
    // Going back to the first workstation shows that its second value replaced the first and that
    // the visit to BUREAU left it alone.
    session::app().workstation = QStringLiteral("KASSA1");
    EXPECT_EQ(MachineRegisterKey(s(), QStringLiteral("LBL")), QStringLiteral("Brother"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Register, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

// The screens as DoForm sees them: which forms are open in which status, and what was done to them.
class FakeForms : public FormHost {
public:
    // A form that is missing from the map is not open; the number is the status handed to DoForm.
    std::map<QString, int> open_;
    QStringList done;

    std::optional<int> openStatus(const QString& form) override
    {
        auto it = open_.find(form);
        return it == open_.end() ? std::nullopt : std::optional<int>(it->second);
    }
    void bringForward(const QString& form) override { done << QStringLiteral("forward ") + form; }
    void close(const QString& form) override
    {
        done << QStringLiteral("close ") + form;
        open_.erase(form);
    }
    void open(const QString& form, const std::vector<Value>& parameters) override
    {
        QStringList p;
        for (const Value& v : parameters)
            p << v.debugText();
        done << QStringLiteral("open ") + form + QLatin1Char('(') + p.join(QLatin1Char(',')) + QLatin1Char(')');
        // A form just opened gets status 1, so a later question about it finds it open.
        open_[form] = 1;
    }
    void goTo(const QString& form, const Value& code) override
    {
        done << QStringLiteral("goto ") + form + QLatin1Char(' ') + code.text();
    }
};

TEST(DoForm, OpensOrBringsForwardOnTheRecord)
{
    FakeForms forms;
    setFormHost(&forms);
    struct Case {
        std::optional<int> status; // of the form when it is open
        Value code;
        Value document;
        bool print;
        bool modal;
        QStringList done;
    };
    const QString L = QStringLiteral("levbon");
    // Without a code no parameters are passed, even with print set. For a form already open the
    // status decides: 1 with a code closes and reopens it, 2 just brings it forward, 3 moves it to
    // the code. The document, when given, comes before the code.
    const Case cases[] = {
        {std::nullopt, {}, {}, true, true, {QStringLiteral("open levbon()")}},
        {std::nullopt, "000123", {}, false, true, {QStringLiteral("open levbon(\"000123\",.T.)")}},
        {std::nullopt, "000123", "L", true, false, {QStringLiteral("open levbon(\"L\",\"000123\",.T.)")}},
        {1,
         "000123",
         "L",
         false,
         false,
         {QStringLiteral("forward levbon"), QStringLiteral("close levbon"),
          QStringLiteral("open levbon(\"L\",\"000123\")")}},
        {2, "000123", "L", false, false, {QStringLiteral("forward levbon")}},
        {3, "000123", {}, false, false, {QStringLiteral("forward levbon"), QStringLiteral("goto levbon 000123")}},
        {1, {}, {}, false, false, {QStringLiteral("forward levbon")}},
    };
    for (const Case& c : cases) {
        // The previous case may have left the form open, which would change the path this one
        // takes.
        forms.open_.clear();
        forms.done.clear();
        if (c.status)
            forms.open_[L] = *c.status;
        DoForm(L, c.code, c.document, c.print, c.modal);
        EXPECT_EQ(forms.done, c.done) << c.code.debugText().toStdString();
    }
    // The host is a local object, so the pointer to it must be withdrawn before it goes out of
    // scope. Without a host DoForm throws.
    setFormHost(nullptr);
    EXPECT_THROW(DoForm(L), Error);
}

} // namespace
