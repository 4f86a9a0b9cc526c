/*
 * Exercises SMS sending from the input checks to the answer files that come back. The first two
 * tests call the check and drop file functions on plain drafts. The others run on a dossier with
 * real tables, once per database engine, with temporary folders for messages going out and answers
 * coming in. A sent message leaves an XML file and a row in sms_out under the same number, and a
 * status file later finds its row by that number. The form tests drive the same path through the
 * dialog, with expected messages queued before the action that shows them.
 */
#include "controls/lookup.h"
#include "driver.h"
#include "framework/keyinput.h"
#include "messaging/module.h"
#include "messaging/sms.h"
#include "messaging/smsform.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/form.h"
#include "routines/dossier.h"
#include "schema/customers.h"
#include "schema/logs.h"
#include "schema/numbering.h"
#include "schema/sms.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace orv;
using namespace orv::messaging;
using schema::klpx;
using schema::sms_out;
using session::sv;

namespace {

// Gives a marker text when the file cannot be opened, so a failed comparison shows a missing file
// and not an empty one.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A draft that passes the checks. The blanks around the number and the text are deliberate: later
// tests expect them trimmed in the drop file and the log. The plate stays unticked until a test
// sets it.
SmsDraft draft()
{
    SmsDraft d;
    d.customer = QStringLiteral("000123");
    d.customerName = QStringLiteral("Garage Peeters");
    d.gsm = QStringLiteral(" +32 475 12 34 56 ");
    d.text = QStringLiteral(" Uw wagen is klaar ");
    return d;
}

} // namespace

// Each case starts from a valid draft and valid folders and changes one input, so the message and
// the focus come from that one check. An empty message means the draft was accepted.
TEST(Sms, ChecksInOrder)
{
    QTemporaryDir in;
    QTemporaryDir out;
    struct Case {
        const char* what;
        // The references point at copies made for this pass of the loop, so a change does not leak
        // into the next case.
        std::function<void(SmsDraft&, QString& in, QString& out, QString& sender)> change;
        const char* message;
        const char* focus;
    };
    // The focus names the field the user has to correct. It is empty for the folders and the
    // sender, which are set in the settings and not in the draft. The last case shows that " +32
    // 475 12 34 56 " passes with its blanks, while 0475123456 fails for want of the plus sign.
    const Case cases[] = {
        {"no customer", [](SmsDraft& d, QString&, QString&, QString&) { d.customer.clear(); },
         "Geleive een klant te selecteren !", "klant"},
        {"no text", [](SmsDraft& d, QString&, QString&, QString&) { d.text = "  "; },
         "Gelieve een bericht in te vullen !", "bericht"},
        {"no answer folder", [](SmsDraft&, QString& i, QString&, QString&) { i += "/weg"; },
         "Gelieve een sms-in directory te selecteren (systeem/instellingen) !", ""},
        {"no drop folder", [](SmsDraft&, QString&, QString& o, QString&) { o.clear(); },
         "Gelieve een sms-uit directory te selecteren (systeem/instellingen) !", ""},
        {"no number", [](SmsDraft& d, QString&, QString&, QString&) { d.gsm = " "; },
         "Gelieve een gsmnummer in te vullen !", "gsm"},
        {"national number", [](SmsDraft& d, QString&, QString&, QString&) { d.gsm = "0475123456"; },
         "Het gsmnummer heeft het verkeerde formaat +99999999999", "gsm"},
        {"no sender", [](SmsDraft&, QString&, QString&, QString& s) { s = " "; },
         "Gelieve een verzender in te vullen in systeem/instellingen", ""},
        {"all well, blanks in the number", [](SmsDraft&, QString&, QString&, QString&) {}, "", ""},
    };
    for (const Case& c : cases) {
        SmsDraft d = draft();
        QString i = in.path();
        QString o = out.path();
        QString sender = QStringLiteral("Garage");
        c.change(d, i, o, sender);
        const SmsCheck r = checkSms(d, i, o, sender);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(r.focus, QString::fromUtf8(c.focus)) << c.what;
    }
}

TEST(Sms, DropFileCarriesThePlateAndStaysWellFormed)
{
    SmsDraft d = draft();
    d.text = QStringLiteral("Prijs < 100 & klaar > morgen, één dag");
    d.plate = QStringLiteral(" 1-ABC-234 ");
    EXPECT_EQ(platePrefix(d), QString()); // not ticked
    d.sendPlate = true;
    // The prefix carries its own comma and blank, so the message text can follow it directly.
    EXPECT_EQ(platePrefix(d), "Nrplt : 1-ABC-234, ");
    const QByteArray file = dropFile(QStringLiteral("00000007"), d, QStringLiteral(" Garage "));
    const QList<QByteArray> lines = file.split('\n');
    // The split gives a thirteenth, empty piece after the last line feed.
    ASSERT_EQ(lines.size(), 13); // twelve lines, each ended by a line feed
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>");
    EXPECT_EQ(lines[2], "<ID>00000007</ID>");
    // The expected bytes are Latin-1, as the XML header declares: é is the single byte e9. The
    // second escape stops before the n because n is not a hexadecimal digit, so the bytes read
    // "één".
    EXPECT_EQ(lines[3], "<CONTENT>Nrplt : 1-ABC-234, Prijs &lt; 100 &amp; klaar &gt; morgen, \xe9\xe9n dag</CONTENT>");
    // Only the outer blanks go; those between the digits stay.
    EXPECT_EQ(lines[4], "<RECIPIENT>+32 475 12 34 56</RECIPIENT>");
    EXPECT_EQ(lines[5], "<SENDER>Garage</SENDER>");
    EXPECT_EQ(lines[11], "</SMS>");
    // Reading the file back with a real XML parser shows that the escaping and the declared
    // encoding agree: the original text returns with its <, & and é.
    QXmlStreamReader x(file);
    QString content;
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"CONTENT")
            content = x.readElementText();
    EXPECT_FALSE(x.hasError());
    EXPECT_EQ(content, "Nrplt : 1-ABC-234, Prijs < 100 & klaar > morgen, één dag");

    d.plate = QStringLiteral("  ");
    EXPECT_EQ(platePrefix(d), QString()); // ticked without a plate
}

namespace {

// Gives each test a fresh dossier with one customer, one standard text and the two SMS folders.
// The settings are filled as well, because the form takes no folders or sender as parameters.
class SmsDossier : public test::DossierTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the lines below use the dossier and the session.
        DossierTest::SetUp();
        dossier->create({&klpx, &schema::nrpx, &sms_out, &schema::sms_message});
        data::Record k(klpx);
        k.set(klpx.kl_cod, QStringLiteral("000123"));
        k.set(klpx.kl_nam, QStringLiteral("Garage Peeters"));
        k.set(klpx.kl_gsm, QStringLiteral("+32475123456"));
        s().select(klpx).appendRecord(k);
        data::Record t(schema::sms_message);
        t.set(schema::sms_message.code, QStringLiteral("KLAAR"));
        t.set(schema::sms_message.sms_omschrijving, QStringLiteral("Wagen klaar"));
        t.set(schema::sms_message.sms_message, QStringLiteral("Uw wagen staat klaar."));
        s().select(schema::sms_message).appendRecord(t);
        QDir().mkpath(in());
        QDir().mkpath(out());
        auto& sv_ = session::sysvar();
        sv_.set(sv.sms_in, in());
        sv_.set(sv.sms_uit, out());
        sv_.set(sv.sms_sender, QStringLiteral("Garage"));
    }
    // The system variables and the clock are reached through global functions and outlive the
    // fixture. They are reset here so that a later test does not see deleted folders or a fixed
    // time. The base class closes down last, in the reverse order of SetUp.
    void TearDown() override
    {
        drive.verifyMessages();
        auto& sv_ = session::sysvar();
        sv_.set(sv.sms_in, QString());
        sv_.set(sv.sms_uit, QString());
        sv_.set(sv.sms_sender, QString());
        clock::reset();
        DossierTest::TearDown();
    }
    QString in() const { return folders.filePath("in"); }
    QString out() const { return folders.filePath("uit"); }
    // Walks sms_out from the first record to the last and joins five trimmed fields with bars. A
    // message without an answer yet has an empty status and stamp, so its line ends in "||". The
    // walk leaves the area at its end.
    QStringList logged()
    {
        QStringList rows;
        auto& a = s().select(sms_out);
        a.setOrder(-1);
        for (a.goTop(); !a.eof(); a.skip())
            rows << text::trim(a[sms_out.smsExternalId]) + u'|' + text::trim(a[sms_out.Content]) + u'|'
                    + text::trim(a[sms_out.Recipient]) + u'|' + text::trim(a[sms_out.status]) + u'|'
                    + text::trim(a[sms_out.stamp]);
        return rows;
    }
    QTemporaryDir folders;
    test::Driver drive;
};

} // namespace

TEST_P(SmsDossier, EachMessageHasItsOwnFileAndRow)
{
    // The same draft is sent twice on purpose: the number in the file name, 00000001 and then
    // 00000002, must keep the second file from replacing the first.
    SmsDraft d = draft();
    d.plate = QStringLiteral("1-ABC-234");
    d.sendPlate = true;
    const SmsSent first = sendSms(s(), d, out(), QStringLiteral("Garage"));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    const SmsSent second = sendSms(s(), d, out(), QStringLiteral("Garage"));
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(QDir(out()).entryList(QDir::Files, QDir::Name),
              (QStringList {"sms000123_00000001.xml", "sms000123_00000002.xml"}));
    EXPECT_TRUE(read(first.file).contains("<CONTENT>Nrplt : 1-ABC-234, Uw wagen is klaar</CONTENT>"));
    // The log has the text without the plate.
    EXPECT_EQ(logged(),
              (QStringList {"00000001|Uw wagen is klaar|+32 475 12 34 56||",
                            "00000002|Uw wagen is klaar|+32 475 12 34 56||"}));

    // A file that cannot be written logs nothing.
    QDir().mkpath(out() + "/sms000123_00000003.tmp");
    // The folder made above occupies the name sms000123_00000003.tmp. The third message needs that
    // name for its file, so the write fails without any change to access rights.
    const SmsSent failed = sendSms(s(), d, out(), QStringLiteral("Garage"));
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(logged().size(), 2);
}

TEST_P(SmsDossier, StatusFilesAreReadBackOnce)
{
    ASSERT_TRUE(sendSms(s(), draft(), out(), QStringLiteral("Garage")).ok);
    ASSERT_TRUE(sendSms(s(), draft(), out(), QStringLiteral("Garage")).ok);
    // Writes an answer as the gateway would leave it. The assertion inside ends only this lambda,
    // not the test that calls it.
    const auto answer = [&](const char* name, const char* id, const char* status) {
        QFile f(in() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<SMS><SYNSMSID>") + id
                + "</SYNSMSID><STATUS>" + status
                + "</STATUS><SCSTAMP>02/03/2026 09:00:01</SCSTAMP><STAMP>02/03/2026 09:00:07</STAMP></SMS>\n");
    };
    // Status 4 must become "Ack ok". Status 42 has no text of its own and must still be recorded,
    // as "Unknow status".
    answer("sms000123_00000001.xml", "00000001", "4");
    answer("sms000123_00000002.xml", "00000002", "42");
    answer("sms_half.xml", "0000", "1"); // cut off below
    {
        // Opening with WriteOnly empties the file first, so the complete answer is replaced by one
        // that stops inside a closing tag, as if it were still being written.
        QFile f(in() + "/sms_half.xml");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" ?>\n<SMS><SYNSMSID>00000002</SYN");
    }
    // The fixed time makes the suffix of the handled files predictable: 2 March 2026 at 09:01:00
    // gives _20260302_090100.
    clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 1, 0)));
    QStringList notices;
    // The result counts the answers that were handled: two, with the half file left out.
    EXPECT_EQ(readSmsStatus(s(), in(), [&](const QString& t) { notices << t; }), 2);
    // The log takes the time from STAMP (09:00:07) and not from SCSTAMP (09:00:01), which is why
    // the two differ in the test data.
    EXPECT_EQ(logged(),
              (QStringList {"00000001|Uw wagen is klaar|+32 475 12 34 56|Ack ok|02/03/2026 09:00:07",
                            "00000002|Uw wagen is klaar|+32 475 12 34 56|Unknow status|02/03/2026 09:00:07"}));
    EXPECT_EQ(notices.front(), "SMS Verzonden +32 475 12 34 56 Uw wagen is klaar");
    // A handled file gets the time added after .xml, which keeps it out of the next reading. The
    // half file keeps its name so that it can be read once it is complete.
    EXPECT_EQ(QDir(in()).entryList(QDir::Files, QDir::Name),
              (QStringList {"sms000123_00000001.xml_20260302_090100", "sms000123_00000002.xml_20260302_090100",
                            "sms_half.xml"}));
    EXPECT_EQ(readSmsStatus(s(), in()), 0); // read once; the half file waits
}

TEST_P(SmsDossier, FormSendsAndStoresTheNumber)
{
    auto* form = new SmsForm;
    // Plate, customer name and customer number, in that order. The short number 123 must find
    // customer 000123, whose mobile number then appears in the form.
    form->parameters = {Value("1-ABC-234"), Value("Garage Peeters"), Value("123")};
    ASSERT_TRUE(form->start());
    const MessagingFields& f = messagingFields();
    EXPECT_EQ(form->caption(), "Versturen Sms-bericht : Garage Peeters - 1-ABC-234");
    EXPECT_EQ(form->sel[f.sel_gsm], "+32475123456");
    // Setting the member does not look anything up, so takeStandardText is called by hand. The
    // lower-case code must find the record KLAAR.
    form->sms_code = QStringLiteral("klaar");
    form->takeStandardText();
    EXPECT_EQ(form->sel[f.sms_titel], "Wagen klaar");
    EXPECT_EQ(form->sel[f.sms_tekst], "Uw wagen staat klaar.");

    // "Wijzigen" checks the number and then stores it.
    form->sel.set(f.sel_gsm, QStringLiteral("0475999999"));
    form->refreshControls();
    // The message has to be announced before the call that shows it.
    drive.expectMessage("Het gsmnummer heeft het verkeerde formaat +99999999999");
    form->storeGsm();
    form->control("sel_gsm")->display(Value("+32475999999")); // typed where the cursor went
    drive.expectMessage("Klantnummer aangepast !");
    form->storeGsm();
    // Reads the customer from the table again, so the check covers what was stored and not what
    // the form still holds.
    auto& k = s().select(klpx);
    k.setOrder(klpx.code);
    ASSERT_TRUE(k.seek(QStringLiteral("000123"), true));
    EXPECT_EQ(text::trim(k[klpx.kl_gsm]), "+32475999999");

    // A drop file that cannot be written: the error, no row, the form stays open.
    QDir().mkpath(out() + "/sms000123_00000001.tmp");
    drive.expectMessage("schrijven");
    form->accept();
    EXPECT_FALSE(form->closed());
    EXPECT_TRUE(logged().isEmpty());
    QDir(out() + "/sms000123_00000001.tmp").removeRecursively();
    form->accept();
    EXPECT_TRUE(form->closed());
    // The retry is number 2 because the failed attempt had already used number 1. Numbers are not
    // given back, so the sequence can have gaps.
    EXPECT_EQ(logged(), QStringList {"00000002|Uw wagen staat klaar.|+32475999999||"});

    // A cleared customer key takes the name and the number with it.
    auto* cleared = new SmsForm;
    cleared->parameters = {Value(), Value("Garage Peeters"), Value("123")};
    ASSERT_TRUE(cleared->start());
    // The key is emptied directly, so takeCustomer must be called to carry the change over to the
    // name and the number.
    cleared->sel_klant.clear();
    cleared->takeCustomer();
    EXPECT_EQ(cleared->sel[f.sel_klantnaam], QString());
    EXPECT_EQ(cleared->sel[f.sel_gsm], QString());
    cleared->requestClose();

    // Without a customer, both storing the number and sending are refused with the same message.
    // The form therefore stays open and has to be closed explicitly.
    auto* empty = new SmsForm;
    ASSERT_TRUE(empty->start());
    drive.expectMessage("Geleive een klant te selecteren !");
    empty->storeGsm();
    drive.expectMessage("Geleive een klant te selecteren !");
    empty->accept();
    empty->requestClose();
}

// This also covers the test below, since GoogleTest combines tests and parameters when the program
// starts and not in the order of the source.
INSTANTIATE_TEST_SUITE_P(Engines, SmsDossier, ::testing::ValuesIn(test::dossierEngines()));

TEST_P(SmsDossier, StandardTextsHaveTheirFormAndLookup)
{
    dossier->create({&schema::register_}); // the lookup remembers its column
    messaging::registerForms();
    auto& forms = ui::FormRegistry::instance();
    ui::FormWindow* maintenance = forms.open(QStringLiteral("sms_message"), {Value("KLAAR")});
    ASSERT_NE(maintenance, nullptr);
    maintenance->requestClose();
    ui::FormWindow* lookup = forms.open(QStringLiteral("sersms"));
    ASSERT_NE(lookup, nullptr);
    auto* l = dynamic_cast<controls::LookupForm*>(lookup);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->area(), nullptr);
    // The lookup must open on a record. The table holds one standard text, so that record is
    // KLAAR.
    EXPECT_EQ(text::trim(l->area()->current().value(QStringLiteral("code")).text()), "KLAAR");
    lookup->requestClose();

    // The form's standard-text key reaches both.
    auto* form = new SmsForm;
    ASSERT_TRUE(form->start());
    auto* key = dynamic_cast<framework::KeyInput*>(form->control(QStringLiteral("sms_code")));
    ASSERT_NE(key, nullptr);
    // These are the names under which the two forms were opened above. If a form is registered
    // under another name, the key field must change with it.
    EXPECT_EQ(key->lookupForm, "sersms");
    EXPECT_EQ(key->dataform, "sms_message");
    form->requestClose();
}
