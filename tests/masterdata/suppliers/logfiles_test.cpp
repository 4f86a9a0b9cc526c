/*
 * Drives the log page of the supplier form by sending it real drag and drop events and key
 * presses, then checks both the stored log rows and the files copied into the supplier's folder.
 * Source files are written to a separate folder of the same temporary dossier, so a copy can be
 * told from its original. The fixed clock of the base fixture makes dates, times and file names
 * predictable.
 */
#include "fixture.h"

#include "controls/logfiles.h"
#include "masterdata/suppliers/supplierform.h"
#include "platform/ui/grid.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

using namespace orv;
using orv::masterdata::suppliers::SupplierForm;

namespace {

// Opens the form on a dossier with a single supplier, 000007, whose code returns in logged() and
// folder().
class SupplierLogTest : public test::SupplierDossier {
protected:
    void SetUp() override
    {
        // The base must come first, as it opens the database; the supplier has to be stored before
        // the form starts, so that there is a record to show.
        SupplierDossier::SetUp();
        supplier("000007", "ACME");
        f = std::make_unique<SupplierForm>(SupplierForm::Options {.showLogging = true});
        ASSERT_TRUE(f->start());
        f->resize(1000, 620);
        test::Driver::activate(*f);
    }
    void TearDown() override
    {
        // The form goes before the base closes the database under it.
        f.reset();
        SupplierDossier::TearDown();
    }
    QString source(const QString& name, const QByteArray& content)
    {
        QDir(dir.path()).mkpath(QStringLiteral("bureau"));
        const QString p = dir.filePath(QStringLiteral("bureau/") + name);
        // The file is closed, and its content flushed, when this local goes out of scope on
        // return. Calling again with the same name overwrites the earlier content.
        QFile out(p);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return p;
    }
    // Drops the data on the log grid, as a drag from the desktop or the mail client ends.
    bool dropOnGrid(QMimeData& data)
    {
        // Qt delivers drag and drop on an item view to its viewport, not to the view itself. The
        // events only keep a pointer to the data, which therefore has to live until both are sent.
        QWidget* viewport = f->log()->grid()->view()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        // As in a real drag, a refused enter means that no drop follows; false tells the caller
        // that the grid did not offer itself.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        return true;
    }
    bool dropFiles(const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        return dropOnGrid(data);
    }
    std::vector<data::Record> logged()
    {
        auto r = rows(schema::leveran_log, "ll_leveran", QStringLiteral("000007"));
        // rows() promises no order. The line numbers are zero-padded to six digits, so comparing
        // them as text gives numeric order.
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
            return a[schema::leveran_log.ll_det] < b[schema::leveran_log.ll_det];
        });
        return r;
    }
    QString folder() const { return dir.filePath(QStringLiteral("Bestanden/Leveranciers/000007")); }

    std::unique_ptr<SupplierForm> f;
};

// The clock stands still, so all copies would get the same stamped name; a counter from _2 upwards
// separates them, both within one drop and across drops.
TEST_F(SupplierLogTest, DroppedFilesOfOneNameAreKeptApartAndLogged)
{
    const QString a = source(QStringLiteral("offerte.pdf"), "eerste");
    drive.key(*f, Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(dropFiles({a, a}));
    ASSERT_TRUE(dropFiles({a}));
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 3u);
    const QStringList expected
        = {QStringLiteral("offerte_20260302_091530.pdf"), QStringLiteral("offerte_20260302_091530_2.pdf"),
           QStringLiteral("offerte_20260302_091530_3.pdf")};
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        SCOPED_TRACE(i);
        // Line numbers go up by 20 and are padded to six digits: i = 0 gives 000020 and i = 2
        // gives 000060.
        EXPECT_EQ(l[schema::leveran_log.ll_det], QStringLiteral("%1").arg(20 * (i + 1), 6, 10, QLatin1Char('0')));
        EXPECT_EQ(l[schema::leveran_log.ll_type], QStringLiteral("D"));
        EXPECT_EQ(l[schema::leveran_log.ll_oms].trimmed(), QStringLiteral("offerte.pdf"));
        EXPECT_EQ(l[schema::leveran_log.ll_datum], QDate(2026, 3, 2));
        EXPECT_EQ(l[schema::leveran_log.ll_user].trimmed(), QStringLiteral("JAN"));
        EXPECT_EQ(l[schema::leveran_log.ll_bestand].trimmed(), expected[static_cast<int>(i)]);
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(expected[static_cast<int>(i)])));
    }
    EXPECT_EQ(f->log()->grid()->visibleTexts().size(), 3) << "the log is shown again after the drop";

    // A file that cannot be copied stops the rest; those before it are logged.
    drive.expectMessage(QStringLiteral("kan niet gekopieerd worden"));
    // weg.txt was never written, so copying stops there: the first file makes the fourth line and
    // the last one is not reached.
    dropFiles({a, dir.filePath(QStringLiteral("bureau/weg.txt")), a});
    drive.verifyMessages();
    EXPECT_EQ(logged().size(), 4u);
}

TEST_F(SupplierLogTest, ADroppedMailIsStoredAndLoggedWithItsReceptionAndPeople)
{
    // The encoded subject reads "Offerte n° 12": the underscore stands for a space and =C2=B0 is
    // the degree sign in UTF-8. The mail is dated 27 February, days before the fixed clock, which
    // shows which of the two dates a field takes.
    const QByteArray mail = "Received: from mx.example.be by mail.acme.be; Fri, 27 Feb 2026 16:05:00 +0100\r\n"
                            "From: \"Piet Peeters\" <piet@acme.be>\r\n"
                            "To: Jan <jan@firma.be>, inkoop@firma.be\r\n"
                            "Subject: =?utf-8?Q?Offerte_n=C2=B0_12?=\r\n"
                            "Date: Fri, 27 Feb 2026 16:04:10 +0100\r\n"
                            "\r\n"
                            "Beste,\r\n";
    for (int i = 0; i < 2; ++i) {
        QMimeData data;
        data.setData(QStringLiteral("message/rfc822"), mail);
        ASSERT_TRUE(dropOnGrid(data));
    }
    // The same mail now comes in as a file on disk rather than as message/rfc822 data, and must
    // still be logged as a mail.
    const QString eml = source(QStringLiteral("bericht.eml"), mail);
    ASSERT_TRUE(dropFiles({eml}));
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 3u);
    const auto& l = lines[0];
    EXPECT_EQ(l[schema::leveran_log.ll_type], QStringLiteral("E"));
    EXPECT_EQ(l[schema::leveran_log.ll_datum], QDate(2026, 2, 27));
    EXPECT_TRUE(l[schema::leveran_log.ll_uur].trimmed().isEmpty());
    EXPECT_EQ(l[schema::leveran_log.ll_oms].trimmed(),
              QString::fromUtf8("Offerte n° 12 (Piet Peeters -> Jan; inkoop@firma.be)"));
    // The line's date comes from the mail, but the stamp in the file name comes from the clock at
    // the moment of the drop.
    EXPECT_EQ(l[schema::leveran_log.ll_bestand].trimmed(), QString::fromUtf8("Offerte n° 12_20260302_091530.eml"));
    EXPECT_EQ(lines[1][schema::leveran_log.ll_bestand].trimmed(),
              QString::fromUtf8("Offerte n° 12_20260302_091530_2.eml"));
    EXPECT_EQ(lines[2][schema::leveran_log.ll_type], QStringLiteral("E")) << "an .eml file is a mail";
    QFile stored(QDir(folder()).filePath(l[schema::leveran_log.ll_bestand].trimmed()));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The mail is kept byte for byte, headers and encoded subject included.
    EXPECT_EQ(stored.readAll(), mail);
}

TEST_F(SupplierLogTest, NothingIsDroppedWhileEditingAndLinesAddedByHandWaitForTheSave)
{
    const QString a = source(QStringLiteral("brief.txt"), "x");
    // F6 puts the form into editing, the state in which the grid refuses the drag.
    drive.key(*f, Qt::Key_F6);
    EXPECT_FALSE(dropFiles({a})) << "the drop is not offered while editing";
    drive.expectMessage(QStringLiteral("Er kunnen geen bestanden worden toegevoegd als het bestand wordt gewijzigd"));
    // Calling the log directly skips the drag events and so reaches the second barrier, which
    // answers with a message instead of a silent refusal.
    f->log()->dropFiles({a});
    drive.verifyMessages();
    EXPECT_TRUE(logged().empty());

    // Two lines by hand: the second keeps an empty description and is not stored.
    drive.key(*f, Qt::Key_L, Qt::AltModifier);
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    drive.click(*f, "ll_oms");
    drive.type(*f, QStringLiteral("Telefoon over levering"));
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_TRUE(logged().empty());
    // PageDown saves and returns the form to browsing; until then both lines exist only in the
    // form, as the empty log just before shows.
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    // The described line keeps the first number, and its time comes from the fixed clock, unlike
    // the mail lines, whose time stays empty.
    EXPECT_EQ(lines[0][schema::leveran_log.ll_det], QStringLiteral("000020"));
    EXPECT_EQ(lines[0][schema::leveran_log.ll_type], QStringLiteral("F"));
    EXPECT_EQ(lines[0][schema::leveran_log.ll_uur].trimmed(), QStringLiteral("09:15:30"));
    drive.verifyMessages();

    // The picture is written only when ORV_SCREENSHOTS names a folder, so an ordinary run leaves
    // nothing behind.
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty())
        f->grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("leveran_logging.png")));
}

} // namespace
