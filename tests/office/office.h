// A dossier with the letter tables, the claim dossiers and the customers on each engine, a Word folder in a
// temporary folder, the mail merge's services played by the test, and the messages answered and recorded.
#pragma once

#include "office/mailmerge.h"
#include "platform/data/fixture.h"
#include "platform/net/servers.h" // the loopback mail server; readable texts in failure messages

#include <QStringList>
#include <deque>
#include <initializer_list>
#include <utility>

namespace orv::test {

const data::Dictionary& officeDictionary();

class OfficeTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The mail merge's open, print and mail record what they are given.
    void stubMergeServices();

    qint64 add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values);
    std::vector<data::Record> rows(const data::TableDef& table);
    // A letter definition of the claims letter form.
    void letter(const QString& code, const QString& file,
                std::initializer_list<std::pair<const char*, Value>> more = {});
    // A data source of the claims letter form with its fields: (name, expression).
    void dataSource(const QString& name, const QString& listCode, std::vector<std::pair<QString, QString>> fields);
    // A letter as an open document text: one paragraph whose «name» parts are database fields.
    static void openDocumentLetter(const QString& path, const QString& textWithFields);
    // A claim dossier in both tables.
    void claim(const QString& code, const QString& language, const QString& injured);

    QString word; // the Word folder
    QString folder; // a free folder of the test
    QStringList messages; // every message shown, in order
    std::deque<int> answers; // the answers to the questions, in order (6 yes, 7 no); none left: no
    struct Printed {
        QString path;
        int copies;
        QString text;
    };
    std::vector<Printed> printed;
    std::vector<QString> opened;
    std::vector<office::MergeServices::Mail> mailed;

private:
    QTemporaryDir dir_;
    office::MergeServices saved_;
};

} // namespace orv::test
