#include "shell/admin/users.h"

#include "platform/base/text.h"
#include "routines/scoped.h"
#include "schema/shell.h"
#include "session/app.h"
#include "shell/admin/settingcontrols.h"

#include <QHeaderView>
#include <QTableWidget>

namespace orv::shell::admin {

using namespace ui::layout;
using schema::modules;
using schema::permis;
using schema::usergrp;
using schema::users;

// ---------------------------------------------------------------- users

UsersForm::UsersForm() : DataForm(QStringLiteral("users"), users, users.user)
{
    setCaption(QStringLiteral("Gebruikers"));
    lookupForm = QStringLiteral("seruser");
    build(Pages {
        Page {QStringLiteral("&Gegevens"),
              Form {
                  {"Gebruiker", key(users.us_naam).upper()},
                  {"Naam", ui::text(users.us_naam2)},
                  {"Straat", ui::text(users.us_straat)},
                  {"Gemeente", ui::text(users.us_gemeent)},
                  {"Telefoon", ui::text(users.us_telefoon)},
                  {"GSM", ui::text(users.us_gsm)},
                  {"E-mail", ui::text(users.us_email)},
                  {"Funktie", ui::text(users.us_funktie)},
                  {"Geb. datum", ui::date(users.us_gebdat)},
                  {"In dienst treding ", ui::date(users.us_dienst)},
                  {"Initialen", ui::text(users.us_init).upper()},
                  {"Beveilingsniveau", ui::combo(users.us_grp, {}).into(&groups_)},
              },
              QStringLiteral("gegevens")},
        Page {QStringLiteral("&Permissies"), Widget([this](QWidget* parent) {
                  grid_ = new QTableWidget(0, 2, parent);
                  grid_->setObjectName(QStringLiteral("permissies"));
                  grid_->setHorizontalHeaderLabels({QStringLiteral("Modulenaam"), QStringLiteral("Actief")});
                  grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
                  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
                  grid_->verticalHeader()->hide();
                  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
                  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
                  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
                  grid_->setTabKeyNavigation(false);
                  grid_->setMinimumHeight(260);
                  grid_->hide();
                  return grid_;
              }),
              QStringLiteral("permissies")},
        Page {QStringLiteral("&Nota"), Form {{"", ui::memo(users.us_nota, 12)}}, QStringLiteral("nota")},
    });
}

bool UsersForm::init()
{
    fillGroups();
    return DataForm::init();
}

void UsersForm::fillGroups()
{
    // Only existing groups can be chosen.
    if (groups_)
        groups_->setItems(tableChoices(usergrp, usergrp.ug_code.index, usergrp.ug_naam.index));
}

QString UsersForm::initials() const
{
    return text::trim(record()[users.us_init]);
}

void UsersForm::afterEdit()
{
    fillGroups();
    if (creating())
        return;
    // Editing an existing user: the page shows (and edits) the user's permissions.
    if (loadedFor_ != initials() || grid_->rowCount() == 0)
        loadPermissions();
    grid_->show();
}

void UsersForm::loadPermissions()
{
    const QString program = text::trim(session::app().programName).toUpper();
    const QString who = initials();
    grid_->setRowCount(0);
    codes_.clear();
    routines::PrivateArea m(dataSession(), modules);
    routines::PrivateArea p(dataSession(), permis);
    p->setOrder(permis.code);
    m->setOrder(modules.Program);
    for (m->seek(text::padRight(program, modules.mod_program.def().width), true);
         !m->eof() && text::trim(m->current()[modules.mod_program]).toUpper() == program; m->skip()) {
        const QString code = text::trimRight(m->current()[modules.mod_code]);
        bool allowed = true;
        if (p->seek(text::padRight(code, permis.per_code.def().width)
                        + text::padRight(who, permis.per_user.def().width),
                    true))
            allowed = p->current()[permis.per_actief];
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        auto* name = new QTableWidgetItem(text::trimRight(m->current()[modules.mod_oms]));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* tick = new QTableWidgetItem();
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(allowed ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(row, 0, name);
        grid_->setItem(row, 1, tick);
        codes_.push_back(code);
    }
    loadedFor_ = who;
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 1);
    grid_->scrollToTop();
}

Refusal UsersForm::controleData()
{
    if (initials().isEmpty())
        return Refusal::because(QStringLiteral("Gebruikersinitialen mogen niet leeg zijn !!"));
    return DataForm::controleData();
}

bool UsersForm::storeViews()
{
    if (!DataForm::storeViews())
        return false;
    if (grid_->isHidden())
        return true;
    const QString who = initials();
    if (loadedFor_.isEmpty() || loadedFor_ != who)
        return true; // the page holds another user's rights
    routines::PrivateArea p(dataSession(), permis);
    p->setOrder(permis.code);
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const bool ticked = grid_->item(row, 1)->checkState() == Qt::Checked;
        const QString& code = codes_[static_cast<size_t>(row)];
        if (p->seek(text::padRight(code, permis.per_code.def().width)
                        + text::padRight(who, permis.per_user.def().width),
                    true)) {
            p->set(permis.per_actief, ticked);
        } else if (!ticked) {
            data::Record r(permis);
            r.set(permis.per_code, code);
            r.set(permis.per_user, who);
            r.set(permis.per_actief, false);
            r.set(permis.per_edit, false);
            p->appendRecord(r);
        }
    }
    return true;
}

void UsersForm::afterSave()
{
    grid_->hide();
}

void UsersForm::afterUndo(bool created)
{
    (void)created;
    if (state() == ui::FormState::Browse) {
        grid_->hide();
        loadedFor_.clear();
    }
}

// ---------------------------------------------------------------- user groups

UsergrpForm::UsergrpForm() : DataForm(QStringLiteral("usergrp"), usergrp, usergrp.code)
{
    setCaption(QStringLiteral("Beheer gebruikersgroepen"));
    lookupForm = QStringLiteral("serusgrp");
    build(Column {
        Form {
            {"Gebruikersgroep", key(usergrp.ug_code).upper()},
            {"Omschrijving", ui::text(usergrp.ug_naam)},
        },
        Group {QStringLiteral("Standaard instellingen"),
               Column {
                   ui::check(usergrp.ug_defopen, QStringLiteral("Scherm openen")),
                   ui::check(usergrp.ug_defedit, QStringLiteral("Gegevens editeren")),
                   ui::check(usergrp.ug_defdel, QStringLiteral("Records schrappen")),
                   ui::check(usergrp.ug_defadd, QStringLiteral("Records toevoegen")),
                   ui::check(usergrp.ug_adv,
                             QStringLiteral("Toegang tot eigenschappen (CTRL-F12) && permissies (CTRL-F11)")),
               }},
    });
}

} // namespace orv::shell::admin
