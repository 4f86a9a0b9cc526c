/*
 * Builds the surroundings in which the office tests run and the rows they read. Set-up opens the
 * engine's database with a small dictionary, points the temp folder into the test's own directory
 * and replaces the message box and the merge services with recorders; tear-down puts the
 * process-wide parts back. The helpers write letters, data sources and claims through short-lived
 * work areas of the shared session, so a test can open the same tables itself afterwards. One
 * helper writes an OpenDocument letter by hand, as a zip with a minimal content.xml.
 */
#include "office.h"

#include "platform/files/worddoc.h"
#include "routines/host.h"
#include "schema/claims.h"
#include "schema/customers.h"
#include "schema/letters.h"
#include "schema/translation.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <zip.h>

namespace orv::test {

// The dictionary is built on the first call and kept for the rest of the run, so the reference
// stays valid for every database opened with it. A test that needs another table must have it
// added to this list.
const data::Dictionary& officeDictionary()
{
    static const data::Dictionary dictionary = [] {
        using namespace orv::schema;
        data::Dictionary d;
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &autodocs, &email_profielen, &expdfh, &expdfd, &expvld, &word_vertalingen, &autoexp, &dossiers,
                 &dossiers2, &doslog, &klpx, &taal})
            d.add(*t);
        return d;
    }();
    return dictionary;
}

void OfficeTest::SetUp()
{
    EngineTest::SetUp();
    // A session left by the base set-up must go before db is replaced. The new session is made
    // only after updateAll has brought the tables up to date.
    session.reset();
    db = data::Database::open(target(), officeDictionary());
    db->updateAll();
    session = std::make_unique<data::DataSession>(db);
    ASSERT_TRUE(dir_.isValid());
    word = dir_.filePath(QStringLiteral("Word"));
    folder = dir_.filePath(QStringLiteral("files"));
    QDir().mkpath(folder);
    session::app().tempFolder = dir_.filePath(QStringLiteral("temp/"));
    // The handler captures this fixture, so it may not outlive the test; TearDown clears it.
    routines::host().message = [this](const QString& text, int type, const QString&) {
        messages.append(text);
        // Only types 3, 4 and 7 take an answer from the queue. Other messages are recorded and
        // return 1 at once, so they never use up an answer meant for a later question.
        if (type != 3 && type != 4 && type != 7)
            return 1;
        if (answers.empty())
            return 7;
        const int a = answers.front();
        answers.pop_front();
        return a;
    };
    // The real services are saved before they are stubbed. The other way round, TearDown would put
    // the recorders back, with their pointer to a fixture that is gone.
    saved_ = office::mergeServices();
    stubMergeServices();
}

void OfficeTest::stubMergeServices()
{
    office::mergeServices().open = [this](const QString& path) {
        opened.push_back(path);
        return true;
    };
    office::mergeServices().print = [this](const QString& path, int copies) {
        // The text is read at the moment of printing, so a test can still check it if the merged
        // file is later changed or deleted.
        printed.push_back({path, copies, files::WordDocument::open(path).plainText()});
        return true;
    };
    office::mergeServices().mail = [this](const office::MergeServices::Mail& m) {
        mailed.push_back(m);
        return true;
    };
}

void OfficeTest::TearDown()
{
    routines::host().message = nullptr;
    office::mergeServices() = saved_;
    session::app().tempFolder.clear();
    EngineTest::TearDown();
}

qint64 OfficeTest::add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(table);
    for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
    auto& area = session->open(table, QStringLiteral("_test_add"));
    area.appendRecord(r);
    // The record number is read while the area is still open on the new row. Closing then frees
    // the alias, which letter uses too.
    const qint64 recno = area.recno();
    session->close(QStringLiteral("_test_add"));
    return recno;
}

std::vector<data::Record> OfficeTest::rows(const data::TableDef& table)
{
    std::vector<data::Record> out;
    auto& area = session->open(table, QStringLiteral("_test_rows"));
    area.setOrder(-1);
    for (area.goTop(); !area.eof(); area.skip())
        out.push_back(area.current());
    session->close(QStringLiteral("_test_rows"));
    return out;
}

void OfficeTest::letter(const QString& code, const QString& file,
                        std::initializer_list<std::pair<const char*, Value>> more)
{
    data::Record r(schema::autodocs);
    r.setValue(QStringLiteral("ad_code"), code);
    r.setValue(QStringLiteral("ad_form"), QStringLiteral("wrddossierauto"));
    r.setValue(QStringLiteral("ad_listnaam"), QStringLiteral("Dossier"));
    r.setValue(QStringLiteral("ad_file"), file);
    r.setValue(QStringLiteral("ad_volgtype"), Decimal(1));
    // The extra values are set last on the same record, so they override the defaults: passing
    // ad_volgtype replaces the 1 set above.
    for (const auto& [field, value] : more)
        r.setValue(QString::fromLatin1(field), value);
    auto& area = session->open(schema::autodocs, QStringLiteral("_test_add"));
    area.appendRecord(r);
    session->close(QStringLiteral("_test_add"));
}

void OfficeTest::dataSource(const QString& name, const QString& listCode,
                            std::vector<std::pair<QString, QString>> fields)
{
    add(schema::expdfh, {{"edh_form", "wrddossierauto"}, {"edh_naam", name}, {"edh_code", listCode}});
    // Each field takes two rows: expdfd ties it to the list by its code, while expvld holds the
    // expression under the form and field name, without the list code.
    for (const auto& [field, expression] : fields) {
        add(schema::expdfd, {{"edd_code", listCode}, {"edd_veld", field}});
        add(schema::expvld, {{"vl_form", "wrddossierauto"}, {"vl_veld", field}, {"vl_expr", expression}});
    }
}

void OfficeTest::openDocumentLetter(const QString& path, const QString& textWithFields)
{
    // Escaping comes first, because it would otherwise turn the inserted tags into plain text. For
    // example, "Beste «kl_nam»" keeps "Beste " and gets a database-display element with
    // column-name kl_nam that shows <kl_nam>. A name with a space does not match \w+ and stays
    // ordinary text.
    QString paragraph = textWithFields.toHtmlEscaped();
    paragraph.replace(
        QRegularExpression(QStringLiteral("\u00AB(\\w+)\u00BB")),
        QStringLiteral("<text:database-display text:column-name=\"\\1\">&lt;\\1&gt;</text:database-display>"));
    const QByteArray mime("application/vnd.oasis.opendocument.text");
    const QByteArray content
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
                         "<office:text><text:p>%1</text:p></office:text></office:body></office:document-content>")
              .arg(paragraph)
              .toUtf8();
    QDir().mkpath(QFileInfo(path).path());
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    // libzip does not copy these buffers and is told not to free them (the last 0 of
    // zip_source_buffer). It reads them when the archive is closed, so mime and content must live
    // until zip_close.
    zip_file_add(z, "mimetype", zip_source_buffer(z, mime.constData(), static_cast<zip_uint64_t>(mime.size()), 0), 0);
    zip_file_add(z, "content.xml",
                 zip_source_buffer(z, content.constData(), static_cast<zip_uint64_t>(content.size()), 0), 0);
    zip_close(z);
}

void OfficeTest::claim(const QString& code, const QString& language, const QString& injured)
{
    // Both rows carry the same ds_code, which is what joins the two halves of the dossier.
    add(schema::dossiers,
        {{"ds_code", code}, {"ds_bschlnaam", injured}, {"ds_vmerk", "Volkswagen"}, {"ds_vmodel", "Golf"}});
    add(schema::dossiers2, {{"ds_code", code}, {"ds_utaal", language}});
}

} // namespace orv::test
