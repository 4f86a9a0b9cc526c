// A dossier with the claim-dossier tables and the field map on each engine, a dossier folder and a client
// folder in a temporary folder, and the messages answered and recorded.
#pragma once

#include "claims/fieldmap.h"
#include "claims/record.h"
#include "platform/data/fixture.h"

#include <QStringList>
#include <deque>

namespace orv::test {

class ClaimsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A claim dossier in both tables; `more` sets fields of either.
    claims::ClaimRecord claim(const QString& code, std::initializer_list<std::pair<const char*, Value>> more = {});
    void add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values);
    std::vector<data::Record> rows(const data::TableDef& table);

public:
    static void writeFile(const QString& path, const QByteArray& content);

protected:
    static QByteArray readFile(const QString& path);

    QString dossierFolder;
    QString clientFolder;
    QStringList messages; // every message shown, in order
    std::deque<int> answers; // the answers to questions (6 yes, 7 no); none left: no

private:
    QTemporaryDir dir_;
    QString savedTemp_;
};

// A field-map row exported under `code` from `expr`.
claims::FieldMapRow exported(const QString& code, const QString& expr);
// A field-map row imported from block `blok`, positions `from`..`to`, into `target`.
claims::FieldMapRow imported(const QString& code, int blok, int from, int to, const QString& target,
                             const QString& oms = {});

// A block line of a reply record: the block number in columns 1-2 and each text at its column.
QString blockLine(int block, std::initializer_list<std::pair<int, QString>> at);
// Lines with CR LF after each.
QString joinLines(const QStringList& lines);
// The characters that close a reply file.
extern const QString kTrailer;

} // namespace orv::test
