// Captions of forms in translation mode: the translation of the form's path at the start, and the translation
// editor from a right click on the form.
#include "driver.h"

#include "framework/properties.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QContextMenuEvent>

using namespace orv;
using orv::test::Driver;
using orv::test::ModalScript;

namespace {

TEST(FormCaption, InTranslationModeTheCaptionIsTranslatedAndTheRightClickOpensTheEditor)
{
    std::map<QString, QString> translations = {{QStringLiteral("TST_LANDEN.CAPTION"), QStringLiteral("Pays")}};
    session::App& app = session::app();
    // Returns the fallback for an unknown key. The function refers to the local map, so it must be
    // taken out of the application before the map is gone.
    app.translateKey = [&](const QString& key, const QString& fallback) {
        auto it = translations.find(key);
        return it == translations.end() ? fallback : it->second;
    };
    framework::installFormServices();
    // A bare form under the name of the translation editor is enough, since the script below does
    // the editor's work.
    ui::FormRegistry::instance().add(QStringLiteral("vertaal"),
                                     [] { return std::make_unique<ui::FormWindow>(QStringLiteral("vertaal")); });
    // The clean-up sits in a destructor because a failed ASSERT leaves the test at once. Being
    // declared after the map, the object is destroyed before it, so translateKey never outlives
    // what it refers to.
    struct Restore {
        ~Restore()
        {
            session::sysvar().set(session::sv.vertaal, false);
            session::app().translateKey = nullptr;
            ui::FormWindow::startService() = nullptr;
        }
    } restore;

    for (bool on : {false, true}) {
        session::sysvar().set(session::sv.vertaal, on);
        ui::FormWindow f(QStringLiteral("tst_landen"));
        f.setCaption(QStringLiteral("Landen"));
        ASSERT_TRUE(f.start());
        EXPECT_EQ(f.caption(), on ? QStringLiteral("Pays") : QStringLiteral("Landen"));
        Driver::activate(f);

        // The editor gets the key and the caption; what it stored becomes the caption.
        std::vector<Value> given;
        // Keeps the parameters for the checks below and stores a new text as the editor would. The
        // form has to ask for its translation again after the editor closes, or it would go on
        // showing Pays.
        ModalScript editor([&](ui::FormWindow& e) {
            given = e.parameters;
            translations[QStringLiteral("TST_LANDEN.CAPTION")] = QStringLiteral("Pays et régions");
            e.requestClose();
        });
        QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(2, 2), f.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&f, &right);
        // With the mode off the same click opens no form at all.
        EXPECT_EQ(editor.seen.size(), on ? 1 : 0);
        if (on) {
            ASSERT_EQ(given.size(), 2u);
            EXPECT_EQ(given[0].text(), QStringLiteral("TST_LANDEN.CAPTION"));
            EXPECT_EQ(given[1].text(), QStringLiteral("Pays"));
            EXPECT_EQ(f.caption(), QStringLiteral("Pays et régions"));
        }
        translations[QStringLiteral("TST_LANDEN.CAPTION")] = QStringLiteral("Pays");
    }
}

} // namespace
