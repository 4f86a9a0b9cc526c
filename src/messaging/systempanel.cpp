/*
 * Puts one broadcast at a time in the message store and gives the running sessions a fixed time to
 * pick it up. starten() clears earlier system messages, stores the chosen one and starts a
 * one-second timer. tick() counts the seconds and at the end either lists the answers to a search
 * or reports that the message was sent. The start button is disabled during the wait. The store is
 * also cleared when the panel opens and when it closes.
 */
#include "messaging/systempanel.h"

#include "framework/properties.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "routines/messagestore.h"
#include "schema/shell.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace orv::messaging {

using schema::berichten;
using namespace ui::layout;

SystemPanel::SystemPanel() : FormWindow(QStringLiteral("kivberichtensysteem"))
{
    setCaption(QStringLiteral("Systeemberichten"));
    // These flags ask for a title bar without the usual close button, which leaves "Afsluiten" as
    // the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    build(Column {
        Widget([this](QWidget* parent) {
            auto* w = new QWidget(parent);
            auto* form = new QFormLayout(w);
            form->setContentsMargins(0, 0, 0, 0);
            kind_ = new QComboBox(w);
            kind_->setObjectName(QStringLiteral("cboType"));
            start_ = new QPushButton(QStringLiteral("Starten"), w);
            start_->setObjectName(QStringLiteral("cmdStarten"));
            auto* row = new QWidget(w);
            auto* rl = new QHBoxLayout(row);
            rl->setContentsMargins(0, 0, 0, 0);
            rl->addWidget(kind_, 1);
            rl->addWidget(start_);
            form->addRow(QStringLiteral("Type bericht"), row);
            text_ = new QLineEdit(w);
            text_->setObjectName(QStringLiteral("txtBericht"));
            text_->setMaxLength(250);
            form->addRow(QStringLiteral("Systeembericht"), text_);
            users_ = new QListWidget(w);
            users_->setObjectName(QStringLiteral("lstGebruikers"));
            users_->setMinimumSize(380, 140);
            form->addRow(QStringLiteral("Gebruikers"), users_);
            progress_ = new QProgressBar(w);
            progress_->setRange(0, waitSeconds);
            progress_->setValue(0);
            progress_->setTextVisible(false);
            form->addRow(progress_);
            // type takes the number stored with the item, 1 to 3, and not the row, which runs from
            // 0 to 2.
            QObject::connect(kind_, &QComboBox::currentIndexChanged, this,
                             [this](int i) { type = kind_->itemData(i).toInt(); });
            QObject::connect(text_, &QLineEdit::textChanged, this, [this](const QString& t) { bericht = t; });
            QObject::connect(start_, &QPushButton::clicked, this, [this] { starten(); });
            return w;
        }),
        Buttons {{QStringLiteral("Afsluiten"), [this] { afsluiten(); }}},
    });
    // Owned by the panel and left idle here; starten() sets it going.
    wait_ = new QTimer(this);
    wait_->setInterval(1000);
    QObject::connect(wait_, &QTimer::timeout, this, [this] { tick(); });
}

bool SystemPanel::init()
{
    // The panel reaches every running session: only a group that may open it.
    if (!framework::mayOpen(name()))
        return false;
    routines::messageStore().removesystemmessages();
    // The numbers are the ones starten() switches on. choose() turns a kind into a row by
    // subtracting one, so the items have to stay in this order.
    kind_->addItem(QStringLiteral("Gebruikers zoeken"), 1);
    kind_->addItem(QStringLiteral("Systeembericht versturen"), 2);
    kind_->addItem(QStringLiteral("Alle programma's afsluiten"), 3);
    kind_->setCurrentIndex(0);
    return true;
}

void SystemPanel::choose(int kind, const QString& text)
{
    // Kind 2 selects row 1, and a number outside 1 to 3 goes to the nearest end. type and bericht
    // are not set here: they follow through the signals of the two controls.
    kind_->setCurrentIndex(std::clamp(kind, 1, 3) - 1);
    text_->setText(text);
}

void SystemPanel::starten()
{
    // A second start during the wait would reset the count and, for a search, replace the id whose
    // answers are still coming in.
    if (waiting())
        return;
    routines::MessageStore& store = routines::messageStore();
    store.removesystemmessages();
    start_->setEnabled(false);
    seccount = 0;
    progress_->setValue(0);
    switch (type) {
    case 1:
        users_->clear();
        // The answers carry this id, and tick() finds them by it.
        id = store.askid();
        break;
    case 2:
        store.sendsystemmessage(bericht);
        break;
    default:
        store.sendclose();
        break;
    }
    wait_->start();
    // Kept apart from type because the user can choose another kind during the wait, while tick()
    // has to report on the one that was sent.
    sendtype = type;
}

bool SystemPanel::waiting() const
{
    return wait_->isActive();
}

void SystemPanel::tick()
{
    ++seccount;
    progress_->setValue(std::min(seccount, waitSeconds));
    // With a wait of 45 the first 44 calls end here; the 45th stops the timer and reports.
    if (seccount < waitSeconds)
        return;
    wait_->stop();
    if (sendtype == 1) {
        data::WorkArea& a = routines::messageStore().openfile();
        data::SavedState keep(a);
        a.setOrder(berichten.Id);
        const QString key = text::padRight(id, berichten.br_id.def().width);
        // The order on Id keeps rows with the same id together, so the loop can stop at the first
        // other id. Rows sent by "_SYSTEEM" are left out of the list.
        for (a.seek(key, true); !a.eof() && text::trim(a[berichten.br_id]) == text::trim(id); a.skip())
            if (text::trim(a[berichten.br_van]) != QLatin1String("_SYSTEEM"))
                users_->addItem(text::trim(a[berichten.br_bericht]));
    } else {
        ui::showMessage(QStringLiteral("bericht verstuurd"));
    }
    start_->setEnabled(true);
}

QStringList SystemPanel::sessions() const
{
    // Empty until a search has run its full wait, and emptied again when the next search starts.
    QStringList out;
    for (int i = 0; i < users_->count(); ++i)
        out << users_->item(i)->text();
    return out;
}

void SystemPanel::afsluiten()
{
    requestClose();
}

void SystemPanel::closing()
{
    // Stopped first, so that no tick() reports on a panel that is closing.
    wait_->stop();
    // The broadcast goes at once: sessions that have not polled yet never receive it.
    routines::messageStore().removesystemmessages();
}

} // namespace orv::messaging
