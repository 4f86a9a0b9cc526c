/*
 * Drives the claim letters end to end: merging dossier data into documents, then printing,
 * mailing, logging, reminders, event runs and upkeep of the letter library. The fixture fills a
 * claims database and hands the book a folder for its documents. A test then adds letter
 * definitions and files, calls the book, and compares the return value with the recorded lists
 * (printed, mailed, opened, messages), the database rows and the files on disk. Questions to the
 * user go through callbacks in book->ask, so a test installs its callback and queues its answers
 * before the call that asks. The recorded lists are compared in order, so the sequence of messages
 * and letters counts too.
 */
#include "office.h"

#include "office/letters.h"
#include "office/module.h"
#include "platform/files/worddoc.h"
#include "platform/net/servers.h"
#include "platform/script/data_context.h"
#include "printing/email.h"
#include "schema/claims.h"
#include "schema/letters.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace orv;
using office::LetterBook;
using orv::files::WordDocumentBuilder;

namespace {

// Puts one data source, two translated texts and two dossiers in place: 000001 in language F for
// Dubois and 000002 in N for Peeters. The book starts on 000001, so a test that sets no dossier
// works on that one.
class LettersTest : public test::OfficeTest {
protected:
    // The base SetUp has to run first, because the book is built on the session and the word
    // folder that the base class provides.
    void SetUp() override
    {
        OfficeTest::SetUp();
        book = std::make_unique<office::ClaimLetters>(*session, QStringLiteral("wrddossierauto"), word);
        // A letter's type code leads to a name here, and that name is looked up in
        // word_vertalingen for the title: B gives Brief, which gives BRIEF in N and LETTRE in F.
        book->typeDocument
            = {{QStringLiteral("Brief"), QStringLiteral("B"), {}}, {QStringLiteral("Lijst"), QStringLiteral("L"), {}}};
        // The fields are passed out of alphabetical order, while the built table lists them as
        // Merk, model, schade, schadelijder. An expression may name its table, as
        // dossiers.ds_vmerk does, or start with a dot and leave the table to be found: ds_vmodel
        // is a field of dossiers, ds_uschade one of dossiers2.
        dataSource(QStringLiteral("Dossier"), QStringLiteral("000001"),
                   {{QStringLiteral("schadelijder"), QStringLiteral(".ds_bschlnaam")},
                    {QStringLiteral("model"), QStringLiteral(".ds_vmodel")},
                    {QStringLiteral("schade"), QStringLiteral(".ds_uschade")},
                    {QStringLiteral("Merk"), QStringLiteral("UPPER(dossiers.ds_vmerk) + \" \" + .ds_vmodel")}});
        // This row fills the fixed column _aanhef: Geachte in N, Madame, Monsieur in F.
        add(schema::word_vertalingen,
            {{"wv_naam", "aanhef"}, {"wv_tekstnl", "Geachte"}, {"wv_tekstfr", "Madame, Monsieur"}});
        add(schema::word_vertalingen, {{"wv_naam", "Brief"}, {"wv_tekstnl", "BRIEF"}, {"wv_tekstfr", "LETTRE"}});
        claim(QStringLiteral("000001"), QStringLiteral("F"), QStringLiteral("Dubois"));
        claim(QStringLiteral("000002"), QStringLiteral("N"), QStringLiteral("Peeters"));
        book->dossier = QStringLiteral("000001");
    }
    // A letter document in the data source's folder.
    void document(const QString& file, const QString& text = QStringLiteral("«_titel» «schadelijder» «schade»"))
    {
        // Each «name» in the text is a merge field. The default text holds title, name and amount,
        // so a letter of type B without its own language merges for dossier 000001 to "BRIEF
        // Dubois 0.00". The folder is that of the source Dossier; a letter of another source needs
        // its document saved separately.
        WordDocumentBuilder().line(text).save(book->sourceFolder(QStringLiteral("Dossier")) + u'/' + file
                                              + QStringLiteral(".docx"));
    }
    // Created anew in SetUp for each test. As a member of the derived class it is destroyed before
    // the members of the base fixture.
    std::unique_ptr<office::ClaimLetters> book;
};

// Two makedata calls after one build must give two rows, each with the values as they stood at its
// own call: ds_uschade is 12.5 for the first row and 1234 for the second.
TEST_P(LettersTest, TheDataSourceGivesTypedColumnsFixedTextsAndTitle)
{
    auto& d2 = session->select(schema::dossiers2);
    d2.setOrder(schema::dossiers2.code);
    ASSERT_TRUE(d2.seek(QStringLiteral("000001"), true));
    d2.set(schema::dossiers2.ds_uschade, Decimal::of("12.5"));
    auto& d1 = session->select(schema::dossiers);
    d1.setOrder(schema::dossiers.code);
    ASSERT_TRUE(d1.seek(QStringLiteral("000001"), true));
    // This field's name begins with ds_vmodel, so a lookup that accepted a longer name would put
    // GOLF VII in the model column.
    d1.set(schema::dossiers.ds_vmodeldiv, QStringLiteral("GOLF VII"));
    d1.set(schema::dossiers.ds_vmodel, QStringLiteral("Golf Variant Comfortline 2.0 TDI")); // 32 characters, cut to 30

    // F selects the tekstfr texts, and B leads through Brief to the title LETTRE. The table built
    // here stays in book->source, and makedata adds its rows to it.
    ASSERT_TRUE(
        book->source.build(QStringLiteral("Dossier"), QStringLiteral("F"), QStringLiteral("B"), book->typeDocument));
    EXPECT_EQ(book->source.table().columns,
              (QStringList {"Merk", "model", "schade", "schadelijder", "_aanhef", "_titel", "_datum"}));
    // In the sorted order index 1 is model and index 2 is schade. The model column takes the
    // field's own width of 30, and the amount gets 20.
    EXPECT_EQ(book->source.columns()[1].width, 30) << "ds_vmodel itself, not ds_vmodeldiv";
    EXPECT_EQ(book->source.columns()[2].width, 20);
    ASSERT_TRUE(book->makedata({}));
    d2.set(schema::dossiers2.ds_uschade, Decimal::of("1234"));
    ASSERT_TRUE(book->makedata({}));
    const auto& rows = book->source.table().rows;
    ASSERT_EQ(rows.size(), 2U);
    // Merk is the upper-case make, a space and the stored model. The model was already cut to 30
    // characters, so both columns end in "2.0 T". An amount is written with two decimals, 12.5 as
    // 12.50, and _datum is today as dd/MM/yyyy.
    EXPECT_EQ(rows[0],
              (QStringList {"VOLKSWAGEN Golf Variant Comfortline 2.0 T", "Golf Variant Comfortline 2.0 T", "12.50",
                            "Dubois", "Madame, Monsieur", "LETTRE", QDate::currentDate().toString("dd/MM/yyyy")}));
    EXPECT_EQ(rows[1][2], QStringLiteral("1234.00"));
    EXPECT_TRUE(messages.isEmpty());

    // An expression that fails shows once per build and leaves its field blank.
    add(schema::expdfd, {{"edd_code", "000001"}, {"edd_veld", "fout"}});
    // The code 000001 is the one the fixture gave the source Dossier. The expdfd row adds the
    // field fout to that source, and this row supplies its expression by form and field name.
    // Adding a number to a text is what makes it fail.
    add(schema::expvld, {{"vl_form", "wrddossierauto"}, {"vl_veld", "fout"}, {"vl_expr", "1 + \"a\""}});
    ASSERT_TRUE(
        book->source.build(QStringLiteral("Dossier"), QStringLiteral("N"), QStringLiteral("X"), book->typeDocument));
    book->makedata({});
    book->makedata({});
    EXPECT_EQ(messages, QStringList {"Error in expressie : 1 + \"a\""});
    // rows[1] is the second row since the latest build. It carries the N salutation, so the two F
    // rows made earlier are gone: build starts from an empty table. Type X is not in typeDocument,
    // which leaves the title blank rather than failing the build.
    EXPECT_EQ(book->source.table().rows[1][book->source.table().column("fout")], QString());
    EXPECT_EQ(book->source.table().rows[1][book->source.table().column("_titel")], QString());
    EXPECT_EQ(book->source.table().rows[1][book->source.table().column("_aanhef")], QStringLiteral("Geachte"));

    EXPECT_FALSE(book->source.build(QStringLiteral("Onbekend"), QStringLiteral("N"), {}, book->typeDocument));
}

// Checks the order of a print run: the follow-up letters come out first, in the order ad_volgdoc1,
// ad_volgdoc2, and the letter itself last. Only EXPERT has ad_log set, so three printed letters
// leave one log row.
TEST_P(LettersTest, APrintedLetterComesAfterItsFollowUpsAndIsLoggedWithItsReminder)
{
    letter(QStringLiteral("EXPERT"), QStringLiteral("Verslag"),
           {{"ad_log", true},
            {"ad_typedoc", "B"},
            {"ad_oms", "Verslag aan [schadelijder]"},
            {"ad_herinnerdoc", "RAPPEL"},
            {"ad_herinnertermijn", Decimal(14)},
            {"ad_volgdoc1", "BIJLAGE1"},
            {"ad_volgdoc2", "BIJLAGE2"}});
    // The follow-up letters lead back to the letter and to each other: each is made once.
    letter(QStringLiteral("BIJLAGE1"), QStringLiteral("Bijlage een"),
           {{"ad_volgdoc1", "EXPERT"}, {"ad_copies", Decimal(2)}});
    // The references now form loops: EXPERT to BIJLAGE1 and back, and EXPERT to BIJLAGE2 to
    // BIJLAGE1. Without a record of the letters already made, the run would repeat letters or not
    // end.
    letter(QStringLiteral("BIJLAGE2"), QStringLiteral("Bijlage twee"), {{"ad_volgdoc1", "BIJLAGE1"}});
    document(QStringLiteral("Verslag"));
    document(QStringLiteral("Bijlage een"), QStringLiteral("Bijlage 1 «schadelijder»"));
    document(QStringLiteral("Bijlage twee"), QStringLiteral("Bijlage 2"));

    ASSERT_TRUE(book->opendoc(office::MergeAndPrint, QStringLiteral("EXPERT"), {}, true));
    ASSERT_EQ(printed.size(), 3U);
    EXPECT_EQ(printed[0].text, QStringLiteral("Bijlage 1 Dubois\n"));
    EXPECT_EQ(printed[0].copies, 2);
    EXPECT_EQ(printed[1].text, QStringLiteral("Bijlage 2\n"));
    // The title is the N text BRIEF although the dossier is in F; this letter is given no ad_taal.
    EXPECT_EQ(printed[2].text, QStringLiteral("BRIEF Dubois 0.00\n"));
    EXPECT_EQ(printed[2].copies, 1) << "0 copies print once";
    const auto log = rows(schema::doslog);
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0][schema::doslog.dl_dossier], QStringLiteral("000001"));
    // The first log line of a dossier gets 000020, and each later one is 20 higher than the
    // highest so far.
    EXPECT_EQ(log[0][schema::doslog.dl_det], QStringLiteral("000020"));
    // The logged path is relative to the word folder and uses backslashes. No name for a copy was
    // passed to opendoc, so the log names the letter document in the source's own folder,
    // #Dossier.
    EXPECT_EQ(log[0][schema::doslog.dl_file], QStringLiteral("wrddossierauto\\#Dossier\\Verslag.docx"));
    // Square brackets in ad_oms are filled from the same merge data as the document, so
    // [schadelijder] becomes Dubois.
    EXPECT_EQ(log[0][schema::doslog.dl_oms], QStringLiteral("Verslag aan Dubois"));
    EXPECT_EQ(log[0][schema::doslog.dl_herinnerdoc], QStringLiteral("RAPPEL"));
    // The due date is the day of the run plus ad_herinnertermijn, here 14 days.
    EXPECT_EQ(log[0][schema::doslog.dl_herinnerdat], QDate::currentDate().addDays(14));

    // Editing the letter itself makes no follow-up letters and no log entry.
    printed.clear();
    ASSERT_TRUE(book->opendoc(office::MergeAndOpen, QStringLiteral("EXPERT")));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(opened, std::vector<QString> {book->sourceFolder("Dossier") + "/Verslag.docx"});
    EXPECT_EQ(rows(schema::doslog).size(), 1U);
}

// With ad_volgtype 2 the follow-up is not a document of its own: its text is appended to the
// letter, and one file is mailed. The same call is made twice to show that the second copy gets a
// new name.
TEST_P(LettersTest, FollowUpsInModeTwoJoinTheLetterAndDossierCopiesNeverReplaceAFile)
{
    letter(QStringLiteral("EXPERT"), QStringLiteral("Verslag"),
           {{"ad_log", true},
            {"ad_typedoc", "B"},
            {"ad_volgdoc1", "BIJLAGE1"},
            {"ad_volgtype", Decimal(2)},
            {"ad_emailprofiel", "EXP"}});
    letter(QStringLiteral("BIJLAGE1"), QStringLiteral("Bijlage een"));
    document(QStringLiteral("Verslag"));
    document(QStringLiteral("Bijlage een"), QStringLiteral("Bijlage 1 «schadelijder»"));
    add(schema::email_profielen, {{"ep_code", "EXP"}, {"ep_to", "expert@example.be"}, {"ep_subject", "Verslag"}});

    // Passing a name makes opendoc keep a copy in the dossier's folder. The slash cannot be part
    // of a file name and is dropped, so Verslag/brief becomes Verslagbrief, and the second copy
    // Verslagbrief_2.
    ASSERT_TRUE(
        book->opendoc(office::MergeAndShowMail, QStringLiteral("EXPERT"), QStringLiteral("Verslag/brief"), true));
    ASSERT_TRUE(
        book->opendoc(office::MergeAndShowMail, QStringLiteral("EXPERT"), QStringLiteral("Verslag/brief"), true));
    ASSERT_EQ(mailed.size(), 2U);
    EXPECT_EQ(mailed[0].to, QStringLiteral("expert@example.be"));
    // MergeAndShowMail hands the mail over to be shown; send is true only where the mail has to
    // leave at once.
    EXPECT_FALSE(mailed[0].send);
    const QString copies = word + QStringLiteral("/wrddossierauto/A000001/");
    EXPECT_EQ(mailed[0].attachment, copies + QStringLiteral("Verslagbrief.docx"));
    EXPECT_EQ(mailed[1].attachment, copies + QStringLiteral("Verslagbrief_2.docx"));
    // The blank lines between the two texts are the join between letter and follow-up. The
    // follow-up's own field is merged as well, giving Dubois.
    EXPECT_EQ(files::WordDocument::open(mailed[0].attachment).plainText(),
              QStringLiteral("BRIEF Dubois 0.00\n\n\nBijlage 1 Dubois\n"));
    const auto log = rows(schema::doslog);
    ASSERT_EQ(log.size(), 2U);
    EXPECT_EQ(log[1][schema::doslog.dl_file], QStringLiteral("wrddossierauto\\A000001\\Verslagbrief_2.docx"));
    EXPECT_EQ(log[1][schema::doslog.dl_det], QStringLiteral("000040"));
}

// Each call stops at a different stage: an unknown code, a missing document, a source without a
// definition, a dossier without data, and a document with an unknown field.
TEST_P(LettersTest, ALetterThatCannotBeMadeIsNotLogged)
{
    letter(QStringLiteral("GEENDOC"), QStringLiteral("Ontbreekt"), {{"ad_log", true}});
    letter(QStringLiteral("GEENBRON"), QStringLiteral("Verslag"), {{"ad_log", true}, {"ad_listnaam", "Weg"}});
    letter(QStringLiteral("VELD"), QStringLiteral("Onbekend veld"), {{"ad_log", true}});
    document(QStringLiteral("Verslag"));
    // Weg has a folder and a document but was never registered as a data source, so the call gets
    // past the file check and fails on building the structure.
    QDir().mkpath(book->sourceFolder(QStringLiteral("Weg")));
    WordDocumentBuilder()
        .line(QStringLiteral("x"))
        .save(book->sourceFolder(QStringLiteral("Weg")) + QStringLiteral("/Verslag.docx"));
    document(QStringLiteral("Onbekend veld"), QStringLiteral("«polisnummer»"));

    EXPECT_FALSE(book->opendoc(office::MergeAndPrint, QStringLiteral("NIETS")));
    EXPECT_FALSE(book->opendoc(office::MergeAndPrint, QStringLiteral("GEENDOC")));
    EXPECT_FALSE(book->opendoc(office::MergeAndPrint, QStringLiteral("GEENBRON")));
    // The same letter is tried on two dossiers. 999999 does not exist, so it fails on the data
    // before its fields are looked at; on 000001 the data is there and the unknown field
    // polisnummer comes to light.
    book->dossier = QStringLiteral("999999");
    EXPECT_FALSE(book->opendoc(office::MergeAndPrint, QStringLiteral("VELD")));
    book->dossier = QStringLiteral("000001");
    EXPECT_FALSE(book->opendoc(office::MergeAndPrint, QStringLiteral("VELD")));
    // Five calls leave four messages: NIETS and GEENDOC have a single "Ongeldig document" between
    // them. The other three each report the stage at which they stopped.
    EXPECT_EQ(
        messages,
        (QStringList {"Ongeldig document", "fout bij aanmaken structuur", "fout bij aanmaken data",
                      "De brief Onbekend veld.docx gebruikt velden die de gegevensbron niet kent : polisnummer"}));
    EXPECT_TRUE(printed.empty());
    // The letter whose merge failed was logged before the merge ran: its data existed.
    EXPECT_EQ(rows(schema::doslog).size(), 1U);
}

// Dossier 000001 is in F, so letters in F and letters without a language qualify. The list also
// drops a letter whose file name starts with an underscore or has no document; the search filter
// looks at the language only.
TEST_P(LettersTest, TheListShowsTheLettersOfTheDossiersLanguageWhoseDocumentExists)
{
    letter(QStringLiteral("FR"), QStringLiteral("Lettre"), {{"ad_taal", "F"}, {"ad_event", "XBV"}});
    letter(QStringLiteral("NL"), QStringLiteral("Brief"), {{"ad_taal", "N"}});
    letter(QStringLiteral("ALLE"), QStringLiteral("Algemeen"));
    letter(QStringLiteral("BASIS"), QStringLiteral("_Basis"));
    letter(QStringLiteral("WEG"), QStringLiteral("Zonder document"));
    for (const char* f : {"Lettre", "Brief", "Algemeen", "_Basis"})
        document(QString::fromLatin1(f));
    // The list shows the event's description instead of its code: XBV on letter FR appears as
    // Bevestiging.
    book->prtEvents = {{QStringLiteral("Bevestiging"), QStringLiteral("XBV")}};
    auto codes = [&] {
        QStringList out;
        for (const auto& l : book->letters(QStringLiteral("Dossier")))
            out << l.code + u'=' + l.event;
        return out;
    };
    // The search field's lookup is limited in the same way.
    auto searchable = [&] {
        QStringList out;
        // Opened under an alias of its own and closed again below, so the filter stays off the
        // other cursors on this table and the second call can open the alias anew.
        auto& a = session->open(schema::autodocs, QStringLiteral("_test_search"));
        if (const QString f = book->searchFilter(); !f.isEmpty())
            a.setFilter(script::makeFilter(a, f, std::make_shared<script::DataContext>(*session)));
        for (a.goTop(); !a.eof(); a.skip())
            out << a.current()[schema::autodocs.ad_code].trimmed();
        session->close(QStringLiteral("_test_search"));
        out.sort();
        return out;
    };
    // WEG is missing here but present in the search, because only the list checks for the
    // document. BASIS differs for the same kind of reason: its file is called _Basis.
    EXPECT_EQ(codes(), (QStringList {"ALLE=", "FR=Bevestiging"}));
    EXPECT_EQ(searchable(), (QStringList {"ALLE", "BASIS", "FR", "WEG"}));
    book->allDocuments = true;
    // allDocuments lifts the language and underscore limits but not the need for a document, so
    // WEG stays out. The order follows the file names, not the codes: _Basis, Algemeen, Brief,
    // Lettre.
    EXPECT_EQ(codes(), (QStringList {"BASIS=", "ALLE=", "NL=", "FR=Bevestiging"}));
    EXPECT_EQ(searchable(), (QStringList {"ALLE", "BASIS", "FR", "NL", "WEG"}));
    EXPECT_EQ(book->dataSources(), QStringList {"Dossier"});
}

// Replaces the recording mail service with the real one and lets it talk to a local SMTP server,
// which writes each mail it receives to a JSON file for the checks below.
TEST_P(LettersTest, AMailedLetterReachesItsCopiesAndBlindCopies)
{
    orv::testing::PythonServer server(QStringLiteral("smtp_server.py"),
                                      {QStringLiteral("--mode"), QStringLiteral("plain")});
    auto& v = session::sysvar();
    // The system variables are shared by the whole process, so each value is kept at its own
    // position and put back at the end. Otherwise later tests would mail through this server's
    // port.
    std::vector<Value> saved;
    for (int i = 0; i < v.definitions().count(); ++i)
        saved.push_back(v.value(i));
    v.set(session::sv.email_cdo_server, QStringLiteral("127.0.0.1"));
    v.set(session::sv.email_cdo_port, server.port());
    v.set(session::sv.email_cdo_from, QStringLiteral("schade@firma.be"));
    v.set(session::sv.email_cdo_secure, false);
    v.set(session::sv.smtp_plaintext_hosts, QStringLiteral("127.0.0.1"));
    v.set(session::sv.email_outlook, false);
    office::mergeServices().mail = office::mailDocument;
    session::app().setDatabase(db); // the mail is sent from the program's own session
    QStringList shown;
    const auto dialog = printing::EmailSender::composeDialog();
    // Takes the place of the mail window: it notes the addressees and returns true, which lets the
    // sending go on.
    printing::EmailSender::composeDialog() = [&](printing::EmailSender& s) {
        shown << s.to + u'|' + s.cc + u'|' + s.bcc;
        return true;
    };

    letter(QStringLiteral("EXPERT"), QStringLiteral("Verslag"), {{"ad_emailprofiel", "EXP"}});
    document(QStringLiteral("Verslag"));
    add(schema::email_profielen,
        {{"ep_code", "EXP"},
         {"ep_to", "expert@example.be"},
         {"ep_cc", "Dossier@Firma.be"},
         {"ep_bcc", "archief@firma.be;boekhouding@firma.be"},
         {"ep_subject", "Verslag"}});
    // Sent at once, and shown first: both reach every addressee; the blind copies are in no header.
    EXPECT_TRUE(book->opendoc(office::MergeAndSendMail, QStringLiteral("EXPERT"), QStringLiteral("verzonden"), true));
    EXPECT_TRUE(book->opendoc(office::MergeAndShowMail, QStringLiteral("EXPERT"), QStringLiteral("getoond"), true));
    // One entry for two mails: MergeAndSendMail goes out without the window, and only
    // MergeAndShowMail opens it. The window still shows the addresses as typed in the profile.
    EXPECT_EQ(shown, QStringList {"expert@example.be|Dossier@Firma.be|archief@firma.be;boekhouding@firma.be"});
    std::vector<QJsonObject> mails;
    for (const QString& name : QDir(server.dir()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(server.dir()).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            mails.push_back(QJsonDocument::fromJson(f.readAll()).object());
    }
    ASSERT_EQ(mails.size(), 2U) << server.log().toStdString();
    for (const QJsonObject& m : mails) {
        EXPECT_EQ(m[QStringLiteral("rcpt")].toArray().toVariantList(),
                  (QVariantList {"expert@example.be", "dossier@firma.be", "archief@firma.be", "boekhouding@firma.be"}));
        EXPECT_EQ(m[QStringLiteral("cc")].toString(), QStringLiteral("dossier@firma.be"));
        EXPECT_EQ(m[QStringLiteral("bcc")].toString(), QString());
    }

    // The replacement captures the local variable shown by reference, so the old function has to
    // be back before this test returns.
    printing::EmailSender::composeDialog() = dialog;
    session::app().closeDatabase();
    for (size_t i = 0; i < saved.size(); ++i)
        v.setValue(static_cast<int>(i), saved[i]);
}

// A reminder is offered from its due date up to 100 days after it. Handling it clears
// dl_herinnerdat, and the log row itself stays; a letter that fails leaves the date in place.
TEST_P(LettersTest, RemindersDueArePrintedMailedOrDroppedAndKeptWhenTheLetterFails)
{
    letter(QStringLiteral("RAPPEL"), QStringLiteral("Rappel"));
    document(QStringLiteral("Rappel"), QStringLiteral("Rappel «schadelijder»"));
    const QDate today = QDate::currentDate();
    auto logRow = [&](const char* dossier, const char* det, QDate due, const char* letterCode) {
        add(schema::doslog,
            {{"dl_dossier", dossier},
             {"dl_type", "A"},
             {"dl_det", det},
             {"dl_herinnerdat", due},
             {"dl_herinnerdoc", letterCode}});
    };
    logRow("000001", "000020", today, "RAPPEL"); // print
    logRow("000002", "000020", today.addDays(-100), "RAPPEL"); // mail
    logRow("000002", "000040", today.addDays(-101), "RAPPEL"); // too old: not offered
    logRow("000001", "000040", today.addDays(1), "RAPPEL"); // not due yet
    logRow("000001", "000060", today.addDays(-3), "RAPPEL"); // delete only
    logRow("000001", "000080", today.addDays(-4), "WEG"); // its letter does not exist: stays due
    std::vector<office::Reminder> offered;
    book->ask.chooseReminders = [&](std::vector<office::Reminder>& r) {
        offered = r;
        // ASSERT_EQ leaves only this callback, not the test, but it does so before r[3] could be
        // read from a shorter list.
        ASSERT_EQ(r.size(), 4U);
        // Both boxes are ticked on the first reminder, yet it may only be printed: the single mail
        // expected below belongs to dossier 000002. Print therefore goes before mail.
        r[0].print = r[0].mail = true;
        r[1].mail = true;
        r[2].remove = true;
        r[3].print = true;
    };
    EXPECT_TRUE(book->printherinnering());
    ASSERT_EQ(offered.size(), 4U);
    EXPECT_EQ(offered[0].brief, QStringLiteral("Rappel"));
    EXPECT_EQ(offered[0].schadelijder, QStringLiteral("Dubois"));
    EXPECT_EQ(offered[1].det, QStringLiteral("000020"));
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].text, QStringLiteral("Rappel Dubois\n"));
    ASSERT_EQ(mailed.size(), 1U);
    EXPECT_TRUE(mailed[0].send);
    // The book was set to 000001, so a copy in A000002 shows that the run switches to each
    // reminder's own dossier.
    EXPECT_TRUE(mailed[0].attachment.contains(QStringLiteral("/A000002/Rappel_")));
    QStringList due;
    for (const auto& r : rows(schema::doslog))
        due << r[schema::doslog.dl_det] + u'='
                + (r[schema::doslog.dl_herinnerdat].isNull() ? QString() : QStringLiteral("due"));
    // Six rows went in and six remain. The dates of the printed, mailed and removed rows are
    // cleared. Both 000040 rows keep theirs, one being 101 days old and the other due tomorrow,
    // and so does 000080, whose letter failed.
    EXPECT_EQ(due, (QStringList {"000020=", "000020=", "000040=due", "000040=due", "000060=", "000080=due"}));
    EXPECT_EQ(messages, QStringList {"Ongeldig document"});

    // The reminder whose letter failed is offered again; dropped, nothing is due and the run says so.
    book->ask.chooseReminders = [&](std::vector<office::Reminder>& r) {
        ASSERT_EQ(r.size(), 1U);
        EXPECT_EQ(r[0].det, QStringLiteral("000080"));
        r[0].remove = true;
    };
    EXPECT_TRUE(book->printherinnering());
    messages.clear();
    // The callback installed above is still in place and asserts exactly one row, so this run
    // passes only if an empty list ends it before anyone is asked.
    EXPECT_TRUE(book->printherinnering());
    EXPECT_EQ(messages, QStringList {"Er zijn geen herinneringen die vervallen zijn"});

    // A reminder of a dossier that no longer exists ends the run with its message.
    logRow("000009", "000020", today, "RAPPEL");
    messages.clear();
    EXPECT_TRUE(book->printherinnering());
    EXPECT_EQ(messages, QStringList {"Dossier niet gevonden : 000009"});
}

// Stands in for the link that holds the lists waiting to be printed. The records are kept in
// memory, and each completed print is noted as one string, so a test can see which lists went out
// together.
class FakeLink : public office::ClaimsLink {
public:
    std::vector<Read> records;
    QStringList printedLists;
    QStringList pending;
    std::optional<Read> getrecord(int n) override
    {
        // Positions count from 1, and one outside the records gives nullopt, which is how a caller
        // finds the end of the list.
        if (n < 1 || n > static_cast<int>(records.size()))
            return std::nullopt;
        return records[static_cast<size_t>(n - 1)];
    }
    // The position must be one that getrecord returns a record for. Later records move down by
    // one: with 2, 1a, 3 and 1b, removing position 2 brings 1b from position 4 to 3, so a caller
    // walking upward has to read the same position again.
    void removerecord(int n) override { records.erase(records.begin() + (n - 1)); }
    void printlist(const QString& text, bool add, bool direct) override
    {
        // add collects and direct prints all that was collected as one list, so a call with both
        // set prints its own text too. Lists added as 1a and 1b come out as "1a+1b".
        if (add)
            pending << text;
        if (direct) {
            printedLists << pending.join(u'+');
            pending.clear();
        }
    }
};

// An event yields the letters that carry its code, have ad_eventauto set and fit the dossier's
// language. HAND is not automatic and XYZ belongs to no letter, so four events lead to three
// letters.
TEST_P(LettersTest, TheEventRunPrintsTheLettersOfEachDossierAndThenItsLists)
{
    letter(QStringLiteral("BEV_FR"), QStringLiteral("Confirmation"),
           {{"ad_event", "XBV"}, {"ad_eventauto", true}, {"ad_taal", "F"}});
    letter(QStringLiteral("BEV_NL"), QStringLiteral("Bevestiging"),
           {{"ad_event", "XBV"}, {"ad_eventauto", true}, {"ad_taal", "N"}});
    letter(QStringLiteral("SLOT"), QStringLiteral("Afsluiting"), {{"ad_event", "XSL"}, {"ad_eventauto", true}});
    letter(QStringLiteral("HAND"), QStringLiteral("Manueel"), {{"ad_event", "XSL"}});
    for (const char* f : {"Confirmation", "Bevestiging", "Afsluiting", "Manueel"})
        document(QString::fromLatin1(f), QString::fromLatin1(f) + QStringLiteral(" «schadelijder»"));
    book->prtEvents = {{QStringLiteral("Bevestiging"), QStringLiteral("XBV")},
                       {QStringLiteral("Afsluiting"), QStringLiteral("XSL")}};
    const office::EventQueue queue {{{QStringLiteral("XBV"), QStringLiteral("000001"), {}, QStringLiteral("nieuw")},
                                     {QStringLiteral("XBV"), QStringLiteral("000002"), {}, {}},
                                     {QStringLiteral("XSL"), QStringLiteral("000001"), {}, {}},
                                     {QStringLiteral("XYZ"), QStringLiteral("000001"), {}, {}}},
                                    true};
    FakeLink link;
    // The two lists of 000001 are not next to each other, so removing the first shifts the second.
    // The list of 000003 has no event and has to stay with the link.
    link.records = {{QStringLiteral("000002"), QStringLiteral("lijst 2")},
                    {QStringLiteral("000001"), QStringLiteral("lijst 1a")},
                    {QStringLiteral("000003"), QStringLiteral("lijst 3")},
                    {QStringLiteral("000001"), QStringLiteral("lijst 1b")}};
    std::vector<office::EventLetter> offered;
    book->ask.chooseEvents = [&](std::vector<office::EventLetter>& rows) {
        offered = rows;
        return true;
    };
    book->doevents(queue, &link);
    ASSERT_EQ(offered.size(), 3U);
    EXPECT_EQ(offered[0].doccode, QStringLiteral("BEV_FR"));
    EXPECT_EQ(offered[0].info, QStringLiteral("nieuw"));
    EXPECT_EQ(offered[1].doccode, QStringLiteral("BEV_NL"));
    // eventIndex is the event's position in the queue counted from 1: XSL for 000001 is the third
    // entry.
    EXPECT_EQ(offered[2].eventIndex, 3);
    QStringList texts;
    for (const auto& p : printed)
        texts << p.text.trimmed();
    // The letters keep the order of the queue. The events of 000001 are not brought together,
    // which is why that dossier has two runs.
    EXPECT_EQ(texts, (QStringList {"Confirmation Dubois", "Bevestiging Peeters", "Afsluiting Dubois"}));
    // Three runs: 000001, 000002, 000001 again; the lists of 000001 print after its first run.
    EXPECT_EQ(link.printedLists, (QStringList {"lijst 1a+lijst 1b", "lijst 2"}));
    ASSERT_EQ(link.records.size(), 1U);
    // Each of the three runs leaves one file in the log folder.
    EXPECT_EQ(QDir(book->word_logpath).entryList(QDir::Files).size(), 3);

    // Cancelling the selection prints nothing and leaves the lists with the link.
    printed.clear();
    link.records = {{QStringLiteral("000001"), QStringLiteral("lijst 1")}};
    book->ask.chooseEvents = [](std::vector<office::EventLetter>&) { return false; };
    book->doevents(queue, &link);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(link.records.size(), 1U);
}

// Walks one library through import, copy, change of code, delete, new and edit. The steps build on
// each other: KOPIE is made by the copy, renamed to NIEUW and then deleted, and Bestaand.docx is
// checked again near the end.
TEST_P(LettersTest, TheLibraryIsKeptFromTheForm)
{
    const QString sourceFolder = book->sourceFolder(QStringLiteral("Dossier"));
    QDir().mkpath(sourceFolder);
    WordDocumentBuilder().line(QStringLiteral("Import «schadelijder»")).save(folder + QStringLiteral("/Aanvraag.docx"));
    QStringList inputs;
    // Hands out the queued inputs one by one, and an empty string once they run out. The fileName
    // callback further down draws on the same queue, so for a copy the code comes first and the
    // file name second.
    book->ask.input = [&](const QString&, const QString&, const QString&) {
        return inputs.isEmpty() ? QString() : inputs.takeFirst();
    };

    // Import: a new code, the file copied into the data source's folder.
    inputs = {"aanvraag"};
    ASSERT_TRUE(book->importLetter(QStringLiteral("Dossier"), folder + QStringLiteral("/Aanvraag.docx")));
    EXPECT_TRUE(QFileInfo::exists(sourceFolder + QStringLiteral("/Aanvraag.docx")));
    // Again from the folder itself: no second row for a file another row uses; an existing code is refused.
    inputs = {"TWEEDE"};
    EXPECT_FALSE(book->importLetter(QStringLiteral("Dossier"), sourceFolder + QStringLiteral("/Aanvraag.docx")));
    inputs = {"AANVRAAG"};
    EXPECT_FALSE(book->importLetter(QStringLiteral("Dossier"), folder + QStringLiteral("/Aanvraag.docx")));
    EXPECT_EQ(messages.last(), QStringLiteral("Documentcode bestaat reeds"));
    EXPECT_EQ(rows(schema::autodocs).size(), 1U);

    // Copy: the proposed name is the letter's name + " Kopie"; a name that cannot be a file name is refused.
    QString proposed;
    book->ask.fileName = [&](const QString& p) {
        proposed = p;
        return inputs.isEmpty() ? QString() : inputs.takeFirst();
    };
    // The code is accepted and the name is refused, because with its backslash and dots it would
    // lead out of the source's folder. No row is left behind, so KOPIE can be used again just
    // below.
    inputs = {"KOPIE", "..\\buiten"};
    EXPECT_FALSE(book->copyLetter(QStringLiteral("Dossier"), QStringLiteral("AANVRAAG")));
    EXPECT_EQ(proposed, QStringLiteral("Aanvraag Kopie"));
    EXPECT_EQ(messages.last(), QStringLiteral("Bestandsnaam ongeldig"));
    inputs = {"KOPIE", "Aanvraag Kopie"};
    ASSERT_TRUE(book->copyLetter(QStringLiteral("Dossier"), QStringLiteral("AANVRAAG")));
    EXPECT_TRUE(QFileInfo::exists(sourceFolder + QStringLiteral("/Aanvraag Kopie.docx")));
    EXPECT_TRUE(book->definition(QStringLiteral("KOPIE")).has_value());
    // Copying a letter whose document is missing over a file the user let go keeps that file as it was.
    letter(QStringLiteral("ZONDER"), QStringLiteral("Zonder"));
    const QString kept = sourceFolder + QStringLiteral("/Bestaand.docx");
    WordDocumentBuilder().line(QStringLiteral("Bestaand")).save(kept);
    const qint64 keptSize = QFileInfo(kept).size();
    inputs = {"KOPIE2", "Bestaand"};
    // The one question here is whether the existing file may be replaced. Even with that consent
    // the file must not be touched before the source document is known to be there.
    answers = {6};
    EXPECT_FALSE(book->copyLetter(QStringLiteral("Dossier"), QStringLiteral("ZONDER")));
    EXPECT_EQ(QFileInfo(kept).size(), keptSize);
    EXPECT_FALSE(book->definition(QStringLiteral("KOPIE2")).has_value());

    // Change code: only alone on the database; every reference follows, in the letters and the dossier log.
    letter(QStringLiteral("HOOFD"), QStringLiteral("Hoofd"), {{"ad_volgdoc2", "KOPIE"}, {"ad_herinnerdoc", "KOPIE"}});
    add(schema::doslog,
        {{"dl_dossier", "000001"}, {"dl_type", "A"}, {"dl_det", "000020"}, {"dl_herinnerdoc", "KOPIE"}});
    book->ask.exclusive = [] { return false; };
    EXPECT_FALSE(book->changeCode(QStringLiteral("KOPIE")));
    EXPECT_EQ(messages.last(), QStringLiteral("Deze bewerking kan enkel worden uitgevoerd in exclusieve modus"));
    book->ask.exclusive = [] { return true; };
    // The code is compared in upper case, so hoofd collides with HOOFD.
    inputs = {"hoofd"};
    EXPECT_FALSE(book->changeCode(QStringLiteral("KOPIE")));
    EXPECT_EQ(messages.last(), QStringLiteral("Code bestaat al"));
    inputs = {"nieuw"};
    ASSERT_TRUE(book->changeCode(QStringLiteral("KOPIE")));
    const auto hoofd = book->definition(QStringLiteral("HOOFD"));
    EXPECT_EQ((*hoofd)[schema::autodocs.ad_volgdoc2], QStringLiteral("NIEUW"));
    EXPECT_EQ((*hoofd)[schema::autodocs.ad_herinnerdoc], QStringLiteral("NIEUW"));
    EXPECT_TRUE(book->definition(QStringLiteral("NIEUW")).has_value());
    EXPECT_EQ(rows(schema::doslog)[0][schema::doslog.dl_herinnerdoc], QStringLiteral("NIEUW"));

    // Delete: asked twice, the row and then the document.
    answers = {6, 6};
    ASSERT_TRUE(book->deleteLetter(QStringLiteral("NIEUW")));
    EXPECT_FALSE(book->definition(QStringLiteral("NIEUW")).has_value());
    EXPECT_FALSE(QFileInfo::exists(sourceFolder + QStringLiteral("/Aanvraag Kopie.docx")));
    // A row that another workstation holds is not deleted.
    data::DataSession other(db);
    auto& held = other.select(schema::autodocs);
    held.setOrder(schema::autodocs.code);
    ASSERT_TRUE(held.seek(QStringLiteral("AANVRAAG"), true));
    ASSERT_TRUE(held.tryLock());
    answers = {6};
    EXPECT_FALSE(book->deleteLetter(QStringLiteral("AANVRAAG")));
    EXPECT_EQ(messages.last(), QStringLiteral("Document in gebruik"));
    held.unlock();
    // A document that cannot be deleted says so; its row is gone.
    letter(QStringLiteral("MAP"), QStringLiteral("Map"));
    // A folder with the document's name: it exists, but it cannot be deleted as a file.
    // deleteLetter still returns true, because the row was removed.
    QDir().mkpath(sourceFolder + QStringLiteral("/Map.docx"));
    answers = {6, 6};
    ASSERT_TRUE(book->deleteLetter(QStringLiteral("MAP")));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Het document kan niet worden verwijderd : ")));
    EXPECT_FALSE(book->definition(QStringLiteral("MAP")).has_value());

    // New letter: from a base document that does not exist, the row stays without document.
    book->ask.definition = [](const QString& f1, const QString&, const data::Record& r, const QString&) {
        EXPECT_TRUE(f1.endsWith(QStringLiteral("@templates")));
        data::Record out = r;
        out.set(schema::autodocs.ad_file, QStringLiteral("Nieuw"));
        return std::optional<LetterBook::Questions::Definition>({out, QStringLiteral("/nergens/_basis.docx")});
    };
    ASSERT_TRUE(book->newLetter(QStringLiteral("Dossier")));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Bestand bestaat niet : ")));
    // A base document that cannot be copied leaves the file it was to replace as it was.
    const QString unreadable = folder + QStringLiteral("/_map.docx");
    // Again a folder under a document name, this time as the base document: it passes as existing,
    // but copying it fails after the user agreed to replace Bestaand.docx.
    QDir().mkpath(unreadable);
    book->ask.definition = [&](const QString&, const QString&, const data::Record& r, const QString&) {
        data::Record out = r;
        out.set(schema::autodocs.ad_file, QStringLiteral("Bestaand"));
        return std::optional<LetterBook::Questions::Definition>({out, unreadable});
    };
    answers = {6};
    ASSERT_TRUE(book->newLetter(QStringLiteral("Dossier")));
    EXPECT_EQ(QFileInfo(kept).size(), keptSize);
    // A definition renamed where its document cannot follow keeps the document's name, and says so.
    letter(QStringLiteral("HERNOEM"), QStringLiteral("Oud"));
    WordDocumentBuilder().line(QStringLiteral("oud")).save(sourceFolder + QStringLiteral("/Oud.docx"));
    // This folder occupies the new name, so the rename on disk fails. The row must then keep
    // ad_file as Oud, or it would point to a document that is not there.
    QDir().mkpath(sourceFolder + QStringLiteral("/Bezet.docx"));
    book->ask.definition = [](const QString&, const QString&, const data::Record& r, const QString&) {
        data::Record out = r;
        out.set(schema::autodocs.ad_file, QStringLiteral("Bezet"));
        return std::optional<LetterBook::Questions::Definition>({out, QString()});
    };
    ASSERT_TRUE(book->editLetter(QStringLiteral("Dossier"), QStringLiteral("HERNOEM")));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Het document kan niet worden hernoemd naar Bezet")));
    EXPECT_EQ((*book->definition(QStringLiteral("HERNOEM")))[schema::autodocs.ad_file], QStringLiteral("Oud"));
    EXPECT_TRUE(QFileInfo::exists(sourceFolder + QStringLiteral("/Oud.docx")));

    // A new source needs a name that can be a folder.
    EXPECT_FALSE(book->newSource(QStringLiteral("a/b")));
    EXPECT_EQ(messages.last(), QStringLiteral("Bestandsnaam ongeldig"));
    EXPECT_FALSE(book->newSource(QString(30, u'x')));
}

// An .odt letter is found by the list just like a .docx one, and its dossier copy keeps the
// extension: Aanvraag Dubois.odt, both on disk and in the log.
TEST_P(LettersTest, ALetterMayBeAnOpenDocumentTextAndItsCopiesStayOne)
{
    letter(QStringLiteral("AANVRAAG"), QStringLiteral("Aanvraag"), {{"ad_log", true}});
    openDocumentLetter(book->sourceFolder(QStringLiteral("Dossier")) + QStringLiteral("/Aanvraag.odt"),
                       QStringLiteral("Aanvraag voor «schadelijder»"));
    ASSERT_EQ(book->letters(QStringLiteral("Dossier")).size(), 1U);
    ASSERT_TRUE(
        book->opendoc(office::MergeAndPrint, QStringLiteral("AANVRAAG"), QStringLiteral("Aanvraag Dubois"), true));
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_TRUE(printed[0].path.endsWith(QStringLiteral("/A000001/Aanvraag Dubois.odt")));
    EXPECT_EQ(printed[0].text, QStringLiteral("Aanvraag voor Dubois\n"));
    EXPECT_EQ(rows(schema::doslog)[0][schema::doslog.dl_file],
              QStringLiteral("wrddossierauto\\A000001\\Aanvraag Dubois.odt"));
}

// The next code is the highest of the dossier plus 20, in six digits, or 000020 when the dossier
// has no line yet.
TEST_P(LettersTest, LineCodesRiseByTwentyWithinTheirDossier)
{
    auto next = [&](const char* dossier) {
        return office::nextLineCode(*session, schema::doslog, schema::doslog.dosdet.index,
                                    schema::doslog.dl_dossier.index, QString::fromLatin1(dossier),
                                    schema::doslog.dl_det.index);
    };
    EXPECT_EQ(next("000001"), QStringLiteral("000020"));
    for (const char* det : {"000020", "000140", "000060"})
        add(schema::doslog, {{"dl_dossier", "000001"}, {"dl_type", "A"}, {"dl_det", det}});
    add(schema::doslog, {{"dl_dossier", "000002"}, {"dl_type", "A"}, {"dl_det", "000900"}});
    // The highest line counts, not the last one added: 000140 was followed by 000060, and the
    // result is 000160. The 000900 of the neighbouring dossier must not be picked up.
    EXPECT_EQ(next("000001"), QStringLiteral("000160"));
    EXPECT_EQ(next("000002"), QStringLiteral("000920"));
    // 000003 sorts after every logged dossier and 000000 before them all, so the search ends at
    // either edge of the table. Both must start at 000020 and not continue the lines of another
    // dossier.
    EXPECT_EQ(next("000003"), QStringLiteral("000020"));
    EXPECT_EQ(next("000000"), QStringLiteral("000020"));
}

// Runs every test above once for each database engine that test::engines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, LettersTest, ::testing::ValuesIn(test::engines()));

} // namespace
