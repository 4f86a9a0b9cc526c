// The settings screens: controls bound to the settings, OK stores, Cancel only closes.
#include "shell/admin/fixture.h"

#include "platform/base/text.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"
#include "shell/admin/settingcontrols.h"
#include "shell/admin/settingsforms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace orv;
using orv::session::ms;
using orv::session::msys;
using orv::session::sv;
using orv::session::sysvar;
using orv::test::AdminTest;
using orv::test::Driver;

namespace {

class SettingsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        addGroup(QStringLiteral("ADMIN"), true);
        login(QStringLiteral("AD"), QStringLiteral("ADMIN"));
    }
    // Opens a dialog modally and lets `drive` work on it while it is on screen.
    template <class F> void withDialog(const QString& name, F work)
    {
        bool ran = false;
        auto previous = ui::setModalHandler([&](ui::FormWindow& f) {
            ran = true;
            f.show();
            Driver::activate(f);
            work(f);
        });
        ui::FormRegistry::instance().openModal(name);
        ui::setModalHandler(previous);
        EXPECT_TRUE(ran) << name.toStdString();
    }
    // Gives a control the focus and presses the space bar, as a clerk ticks a box.
    void tick(ui::FormWindow& f, const QString& control)
    {
        QWidget* w = f.control(control)->focusWidget();
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Space);
    }
    // Types a value over what a box shows and leaves it.
    void retype(ui::FormWindow& f, const QString& control, const QString& text)
    {
        QWidget* w = f.control(control)->focusWidget();
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        drive.type(f, text);
        drive.key(f, Qt::Key_Tab);
    }
    std::optional<Value> storedSetting(const QString& name, const QString& machine = {})
    {
        data::DataSession s(db);
        auto& a = s.select(schema::f_sysvar);
        for (a.goTop(); !a.eof(); a.skip())
            if (text::trim(a[schema::f_sysvar.sv_code]) == name.toUpper()
                && text::trim(a[schema::f_sysvar.sv_machine]) == machine)
                return a.current().value(schema::f_sysvar.sv_valuel.index);
        return std::nullopt;
    }
};

TEST_F(SettingsTest, TheOptionsTakeEffectAtOnceAndOnlyOkStoresThem)
{
    session::app().userProperties = true;
    withDialog(QStringLiteral("opties"), [&](ui::FormWindow& f) {
        tick(f, QStringLiteral("__email_outlook"));
        tick(f, QStringLiteral("citrixfix"));
        EXPECT_TRUE(sysvar()[sv.email_outlook]); // in memory at once
        auto* d = dynamic_cast<ui::Dialog*>(&f);
        d->buttons()->pressOk();
    });
    session::app().userProperties = false;
    // The workstation's own setting is stored for this workstation only; the other for the dossier.
    EXPECT_EQ(storedSetting(QStringLiteral("__email_outlook"), QStringLiteral("WS1")), std::optional<Value>(true));
    EXPECT_EQ(storedSetting(QStringLiteral("__email_outlook")), std::nullopt);
    EXPECT_EQ(storedSetting(QStringLiteral("citrixfix")), std::optional<Value>(true));

    // Cancel after a change: the change stays in memory but is not stored.
    withDialog(QStringLiteral("opties"), [&](ui::FormWindow& f) {
        tick(f, QStringLiteral("citrixfix"));
        dynamic_cast<ui::Dialog*>(&f)->buttons()->pressCancel();
    });
    EXPECT_FALSE(sysvar()[sv.citrixfix]);
    EXPECT_EQ(storedSetting(QStringLiteral("citrixfix")), std::optional<Value>(true));
    // The next opening starts from what is stored.
    withDialog(QStringLiteral("opties"), [&](ui::FormWindow& f) {
        EXPECT_TRUE(sysvar()[sv.citrixfix]);
        EXPECT_TRUE(f.control(QStringLiteral("citrixfix"))->displayed()->logical());
        dynamic_cast<ui::Dialog*>(&f)->buttons()->pressCancel();
    });
}

TEST_F(SettingsTest, TheShutdownTimeIsCheckedAndClearedAndTheColourPickerMayBeCancelled)
{
    sysvar().set(sv.screen_backcolor, Decimal(255));
    sysvar().save();
    std::vector<QColor> answers {QColor(), QColor(0, 128, 255)};
    shell::admin::OptionsDialog::colourPicker = [&](const QColor& current) {
        EXPECT_EQ(current, QColor(255, 0, 0));
        QColor c = answers.front();
        answers.erase(answers.begin());
        return c;
    };
    withDialog(QStringLiteral("opties"), [&](ui::FormWindow& f) {
        auto* o = dynamic_cast<shell::admin::OptionsDialog*>(&f);
        drive.expectMessage("Ongeldige uur ingave !");
        retype(f, QStringLiteral("shutdown_time"), QStringLiteral("25:00"));
        drive.verifyMessages();
        drive.expectMessage("Ongeldige minuten ingave");
        retype(f, QStringLiteral("shutdown_time"), QStringLiteral("17:75"));
        drive.verifyMessages();
        retype(f, QStringLiteral("shutdown_time"), QStringLiteral("7:5"));
        EXPECT_EQ(sysvar()[sv.shutdown_time], QStringLiteral("07:05"));
        o->pickBackColour(); // cancelled
        EXPECT_EQ(sysvar()[sv.screen_backcolor], Decimal(255));
        o->pickBackColour();
        EXPECT_EQ(sysvar()[sv.screen_backcolor], Decimal(128 * 256 + 255 * 65536));
        auto* modify = f.findChild<QCheckBox*>(QStringLiteral("modifyreport"));
        ASSERT_NE(modify, nullptr);
        modify->click();
        EXPECT_TRUE(session::app().modifyReport);
        o->buttons()->pressOk();
    });
    session::app().modifyReport = false;
    sysvar().load();
    EXPECT_EQ(sysvar()[sv.shutdown_time], QStringLiteral("07:05"));
    withDialog(QStringLiteral("opties"), [&](ui::FormWindow& f) {
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("uitschakelen")), Qt::LeftButton);
        EXPECT_EQ(drive.text(f, QStringLiteral("shutdown_time")), QString());
        dynamic_cast<ui::Dialog*>(&f)->buttons()->pressOk();
    });
    sysvar().set(sv.shutdown_time, QStringLiteral("12:00"));
    sysvar().load();
    EXPECT_EQ(sysvar()[sv.shutdown_time], QString());
    shell::admin::OptionsDialog::colourPicker = nullptr;
}

class SystemSettingsTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        data::DataSession s(db);
        auto add = [&](const data::TableDef& t, std::vector<std::pair<int, QString>> values) {
            data::Record r(t);
            for (auto& [field, value] : values)
                r.setValue(field, Value(value));
            s.select(t).appendRecord(r);
        };
        add(schema::mntpx, {{schema::mntpx.mt_cod.index, "000001"}, {schema::mntpx.mt_munt.index, "EUR"}});
        add(schema::mntpx, {{schema::mntpx.mt_cod.index, "000002"}, {schema::mntpx.mt_munt.index, "USD"}});
        add(schema::popx, {{schema::popx.po_num.index, "9000"}, {schema::popx.po_nam.index, "GENT"}});
        add(schema::popx, {{schema::popx.po_num.index, "9000"}, {schema::popx.po_nam.index, "GENTBRUGGE"}});
        add(schema::rkpx, {{schema::rkpx.rk_cod.index, "400000"}, {schema::rkpx.rk_oms.index, "Klanten"}});
        msys().set(ms.ms_fnaam, QStringLiteral("DRUKKERIJ CLAES"));
    }
    [[nodiscard]] QString file() const
    {
        QFile f(session::SystemSettings::filePath(session::app().dossierFolder));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    ui::FormWindow* openForm()
    {
        entry("Systeem", "Instellingen")->trigger();
        auto forms = open("systeem");
        return forms.empty() ? nullptr : forms.front();
    }
};

TEST_F(SystemSettingsTest, ARateTypedIsInMemoryAtOnceAndInTheFileOnlyAfterOk)
{
    ui::FormWindow* f = openForm();
    ASSERT_NE(f, nullptr);
    retype(*f, QStringLiteral("ms_btw1"), QStringLiteral("6"));
    EXPECT_EQ(msys()[ms.ms_btw(1)], Decimal(6));
    // The arrows stop at the bounds.
    auto* spin = qobject_cast<QSpinBox*>(f->control(QStringLiteral("ms_btw2"))->widget());
    ASSERT_NE(spin, nullptr);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(spin, Qt::Key_Down);
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(msys()[ms.ms_btw(2)], Decimal(0));
    dynamic_cast<ui::Dialog*>(f)->buttons()->pressCancel();
    Driver::settle();
    EXPECT_TRUE(open("systeem").empty());
    EXPECT_EQ(file(), QString()); // Cancel writes nothing, and the rate stays in memory
    EXPECT_EQ(msys()[ms.ms_btw(1)], Decimal(6));

    f = openForm();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->control(QStringLiteral("ms_fnaam"))->editable()); // the firm's name is not changed here
    EXPECT_TRUE(f->control(QStringLiteral("ms_fpnr"))->editable());
    dynamic_cast<ui::Dialog*>(f)->buttons()->pressOk();
    EXPECT_TRUE(file().contains(QRegularExpression(QStringLiteral("ms_btw1\\s+N 6"))));
}

TEST_F(SystemSettingsTest, ChoicesKeepTheirNamesAndCodesAreChecked)
{
    ui::FormWindow* f = openForm();
    ASSERT_NE(f, nullptr);
    // The standard currency: its code stored, the name shown kept beside it.
    auto* munt = qobject_cast<QComboBox*>(f->control(QStringLiteral("ms_munt"))->widget());
    ASSERT_NE(munt, nullptr);
    munt->setFocus();
    QTest::keyClick(munt, Qt::Key_Down);
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(msys()[ms.ms_munt], QStringLiteral("000001"));
    EXPECT_EQ(msys()[ms.ms_muntafk], QStringLiteral("EUR"));
    // The postal code offers its towns.
    retype(*f, QStringLiteral("ms_fpnr"), QStringLiteral("9000"));
    auto* town = qobject_cast<QComboBox*>(f->control(QStringLiteral("ms_fwpl"))->widget());
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->count(), 2);
    EXPECT_EQ(msys()[ms.ms_fwpl], QStringLiteral("GENT"));
    // An account shows its description; one the chart of accounts lacks is refused.
    retype(*f, QStringLiteral("ms_impklt"), QStringLiteral("400000"));
    auto* klanten = dynamic_cast<shell::admin::CodeBox*>(f->control(QStringLiteral("ms_impklt")));
    ASSERT_NE(klanten, nullptr);
    EXPECT_EQ(klanten->description(), QStringLiteral("Klanten"));
    EXPECT_EQ(msys()[ms.ms_impklt], QStringLiteral("400000"));
    drive.expectMessage("999999");
    retype(*f, QStringLiteral("ms_implev"), QStringLiteral("999999"));
    drive.verifyMessages();
    EXPECT_EQ(msys()[ms.ms_implev], QString());
    f->control(QStringLiteral("ms_implev"))->display(Value(QString()));
    dynamic_cast<ui::Dialog*>(f)->buttons()->pressOk();
    Driver::settle();
    EXPECT_TRUE(file().contains(QStringLiteral("\"EUR\"")));
}

TEST_F(SystemSettingsTest, TheHourTerminalIsSetUpOnTheAdvancedPage)
{
    {
        data::DataSession s(db);
        data::Record r(schema::f_werk);
        r.setValue(schema::f_werk.wt_cod.index, Value(QStringLiteral("000020")));
        r.setValue(schema::f_werk.wt_oms.index, Value(QStringLiteral("Normale uren")));
        s.select(schema::f_werk).appendRecord(r);
    }
    ui::FormWindow* f = openForm();
    ASSERT_NE(f, nullptr);
    retype(*f, QStringLiteral("ms_commbatch"), QStringLiteral("2"));
    retype(*f, QStringLiteral("ms_maxpj"), QStringLiteral("3"));
    auto* werk = qobject_cast<QComboBox*>(f->control(QStringLiteral("ms_werk"))->widget());
    ASSERT_NE(werk, nullptr);
    werk->setFocus();
    QTest::keyClick(werk, Qt::Key_Down);
    drive.key(*f, Qt::Key_Tab);
    auto* log = qobject_cast<QCheckBox*>(f->control(QStringLiteral("ms_commlog"))->widget());
    ASSERT_NE(log, nullptr);
    log->setFocus();
    QTest::keyClick(log, Qt::Key_Space);
    dynamic_cast<ui::Dialog*>(f)->buttons()->pressOk();
    Driver::settle();
    EXPECT_EQ(msys()[ms.ms_commbatch], Decimal(2));
    EXPECT_EQ(msys()[ms.ms_maxpj], Decimal(3));
    EXPECT_EQ(msys()[ms.ms_werk], QStringLiteral("000020"));
    EXPECT_TRUE(msys()[ms.ms_commlog]);
    EXPECT_TRUE(file().contains(QRegularExpression(QStringLiteral("ms_werk\\s+C \"000020\""))));
}

} // namespace
