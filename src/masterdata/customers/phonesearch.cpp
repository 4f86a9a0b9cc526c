/*
 * Builds a dialog of two text fields, four search buttons and one shared result table, and opens
 * the hit that is double-clicked. A button hands its field's text to findByPhone or findByContact;
 * show() then fills the table and keeps the rows in found_. Table row i is found_[i], which
 * openCurrent() needs to get from the current row to a code, and suppliers_ tells it which of the
 * two forms that code belongs to.
 */
#include "masterdata/customers/phonesearch.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "routines/register.h"
#include "session/app.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>

namespace orv::masterdata::customers {

using namespace ui::layout;

PhoneSearch::PhoneSearch() : Dialog(QStringLiteral("kivsearchtel"))
{
    setCaption(QStringLiteral("Uitgebreid zoeken"));
    build(Column {Widget([this](QWidget* parent) {
        auto* box = new QWidget(parent);
        auto* g = new QGridLayout(box);
        g->setContentsMargins(0, 0, 0, 0);
        const auto button = [&](const char* name, const char* caption, auto run) {
            auto* b = new QPushButton(QString::fromUtf8(caption), box);
            b->setObjectName(QString::fromLatin1(name));
            b->setFocusPolicy(Qt::ClickFocus); // outside the Tab order
            QObject::connect(b, &QPushButton::clicked, box, [b, run] {
                b->setEnabled(false); // while its own search runs
                run();
                b->setEnabled(true);
            });
            return b;
        };
        g->addWidget(new QLabel(QStringLiteral("Zoek naar klanten, leveranciers  en kontakpersonen  met het "
                                               "volgende gsm- of telefoonnummer."),
                                box),
                     0, 0, 1, 3);
        number_ = new QLineEdit(box);
        number_->setObjectName(QStringLiteral("telefoonnr"));
        number_->setMaxLength(16);
        // The pattern must match the whole text, so 0470123456 can be typed but a blank, slash or
        // plus sign cannot. An empty field is valid too.
        number_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number_));
        g->addWidget(number_, 1, 0);
        g->addWidget(button("cmdTelKlanten", "Klanten", [this] { searchPhone(false); }), 1, 1);
        g->addWidget(button("cmdTelLeveranciers", "Leveranciers", [this] { searchPhone(true); }), 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Zoek naar een kontaktpersoon"), box), 2, 0, 1, 3);
        contact_ = new QLineEdit(box);
        contact_->setObjectName(QStringLiteral("kontakt"));
        contact_->setMaxLength(30);
        // setText() does not emit textEdited, so writing the capitals back does not run this
        // handler again. It does move the cursor to the end, so the position is read first and put
        // back after; otherwise a correction in the middle of a name would continue at its end.
        QObject::connect(contact_, &QLineEdit::textEdited, contact_, [this](const QString& t) {
            const int at = contact_->cursorPosition();
            contact_->setText(text::upper(t));
            contact_->setCursorPosition(at);
        });
        g->addWidget(contact_, 3, 0);
        g->addWidget(button("cmdKpKlanten", "Klanten", [this] { searchContact(false); }), 3, 1);
        g->addWidget(button("cmdKpLeveranciers", "Leveranciers", [this] { searchContact(true); }), 3, 2);
        g->addWidget(new QLabel(QStringLiteral("Gevonden resultaten"), box), 4, 0, 1, 3);
        results_ = new QTableWidget(0, 2, box);
        results_->setObjectName(QStringLiteral("resultaten"));
        results_->setHorizontalHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Code")});
        results_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        results_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        results_->verticalHeader()->hide();
        results_->setSelectionBehavior(QAbstractItemView::SelectRows);
        results_->setSelectionMode(QAbstractItemView::SingleSelection);
        results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        results_->setFocusPolicy(Qt::ClickFocus);
        results_->setMinimumSize(560, 240);
        QObject::connect(results_, &QTableWidget::cellDoubleClicked, results_, [this] { openCurrent(); });
        g->addWidget(results_, 5, 0, 1, 3);
        g->setColumnStretch(0, 1);
        return box;
    })});
}

void PhoneSearch::show(std::vector<Found> rows, bool suppliers)
{
    found_ = std::move(rows);
    // Kept together with the rows: a supplier's code must not be opened in the customer form
    // because another button was used before.
    suppliers_ = suppliers;
    searched_ = true;
    results_->setRowCount(static_cast<int>(found_.size()));
    for (int i = 0; i < static_cast<int>(found_.size()); ++i) {
        results_->setItem(i, 0, new QTableWidgetItem(found_[static_cast<size_t>(i)].name));
        results_->setItem(i, 1, new QTableWidgetItem(found_[static_cast<size_t>(i)].code));
    }
    // Selecting the first row also makes it the current one. Without hits there is no current row,
    // and openCurrent() returns at its range check.
    if (!found_.empty())
        results_->selectRow(0);
}

void PhoneSearch::searchPhone(bool suppliers)
{
    // Emptied before the search, so that a search that throws leaves no old hits on screen. found_
    // still holds them then, but the current row is -1 and nothing can be opened.
    results_->setRowCount(0);
    show(findByPhone(session::app().database(), number_->text(), suppliers), suppliers);
}

void PhoneSearch::searchContact(bool suppliers)
{
    results_->setRowCount(0);
    show(findByContact(session::app().database(), contact_->text(), suppliers), suppliers);
}

void PhoneSearch::openCurrent()
{
    const int row = results_->currentRow();
    if (!searched_ || row < 0 || row >= static_cast<int>(found_.size()))
        return;
    // Code and form name are copied before the close, because the handler below runs later and
    // must not touch the dialog. That is also why it captures no "this" and is tied to qApp.
    const QString code = found_[static_cast<size_t>(row)].code;
    const QString form = suppliers_ ? QStringLiteral("leveran") : QStringLiteral("klanten");
    requestClose();
    // The form is opened once this dialog has closed, so that it is the window left in front.
    QTimer::singleShot(0, qApp, [form, code] {
        // The event loop calls this handler, so no caller further up could deal with an Error; it
        // ends here as a message.
        try {
            routines::DoForm(form, Value(code));
        } catch (const Error& e) {
            ui::showMessage(e.message(), ui::MessageType::Warning);
        }
    });
}

} // namespace orv::masterdata::customers
