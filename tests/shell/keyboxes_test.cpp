// The key boxes of every form of the program, as the start-up registers them.
#include "framework/keyinput.h"
#include "platform/data/database.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "schema/all.h"
#include "session/app.h"
#include "shell/modules.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

using namespace orv;

namespace {

// A code that is a zero-filled number ("000001") is found from "1" in every box that takes it, as in the box of
// its own form: a box on customers, suppliers, documents or numbered codes fills what is typed to the same
// width. The boxes a form builds when it is made are seen here (those built when it opens are not).
TEST(KeyBoxes, EveryBoxOnAZeroFilledCodeFillsWhatIsTypedAsTheCodesOwnFormDoes)
{
    QTemporaryDir dir;
    schema::allTables();
    auto db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")));
    db->updateAll();
    session::app().setDatabase(db);
    shell::registerModules();
    // Nothing is asked: a form that would ask while it is made is told no.
    ui::setMessageHandler([](const ui::Message&) { return int(ui::AnswerNo); });
    ui::setModalHandler([](ui::FormWindow& f) { f.close(); });

    std::vector<std::unique_ptr<ui::FormWindow>> forms;
    std::map<const data::TableDef*, std::pair<int, QString>> own; // table -> width of its own form's key, form
    std::vector<std::pair<QString, framework::KeyInput*>> others;
    for (const QString& name : ui::FormRegistry::instance().names()) {
        std::unique_ptr<ui::FormWindow> f = ui::FormRegistry::instance().make(name);
        if (!f)
            continue;
        for (const auto& c : f->controls())
            if (auto* k = dynamic_cast<framework::KeyInput*>(c.get())) {
                if (k->masterKey && k->fillWidth() > 0)
                    own.emplace(&k->keyTable(), std::pair {k->fillWidth(), name});
                else if (!k->masterKey)
                    others.emplace_back(name + QLatin1Char('.') + k->name(), k);
            }
        forms.push_back(std::move(f));
    }
    ASSERT_GE(own.size(), 4u) << "customers, suppliers, invoices, delivery notes";
    int checked = 0;
    for (const auto& [where, k] : others) {
        const auto it = own.find(&k->keyTable());
        if (it == own.end())
            continue;
        ++checked;
        EXPECT_EQ(k->fillWidth(), it->second.first)
            << where.toStdString() << " takes a code of " << it->second.second.toStdString();
    }
    EXPECT_GE(checked, 10);
    forms.clear();
    ui::setMessageHandler({});
    ui::setModalHandler({});
    session::app().closeDatabase();
}

} // namespace
