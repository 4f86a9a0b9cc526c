/*
 * Dialog that writes the email addresses of a selection of customers to a file. The constructor
 * builds the controls, init fills them with their choices and starting values, and accept copies
 * them back into the members through read, collects the lines and writes them. The members
 * therefore lag behind the controls until read has run; only the interests and a browsed folder
 * are stored at once.
 */
#include "masterdata/customers/emailexport.h"

#include "masterdata/customers/interests.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/messages.h"
#include "schema/codes.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/sysvar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orv::masterdata::customers {

using namespace ui::layout;

namespace {

// Drops a drive prefix: "C:\data\d1" becomes "\data\d1", while a path without a colon in second
// place only gets native separators. The size test keeps the index valid for an empty or
// one-character path.
QString withoutDrive(const QString& folder)
{
    QString f = QDir::toNativeSeparators(folder);
    if (f.size() >= 2 && f[1] == QLatin1Char(':'))
        f.remove(0, 2);
    return f;
}

} // namespace

EmailExport::EmailExport() : Dialog(QStringLiteral("kivexpemail"))
{
    setCaption(QStringLiteral("Aanmaken van emailadressen bestand"));
    // Kept as a replaceable function, which browse calls. It reads path at the moment of the
    // click, so the chooser starts from the folder last stored there.
    chooseFolder
        = [this] { return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecteer een directory"), path); };
    build(Column {Widget([this](QWidget* parent) {
                      auto* box = new QWidget(parent);
                      auto* f = new QFormLayout(box);
                      f->setContentsMargins(0, 0, 0, 0);
                      const auto combo = [box](const char* name) {
                          auto* c = new QComboBox(box);
                          c->setObjectName(QString::fromLatin1(name));
                          // Gives the lists a usable width while they are still empty, since init
                          // adds their items later.
                          c->setMinimumContentsLength(28);
                          return c;
                      };
                      type_ = combo("type");
                      f->addRow(QStringLiteral("Klanttype"), type_);
                      bestand_ = new QLineEdit(box);
                      bestand_->setObjectName(QStringLiteral("bestand"));
                      f->addRow(QStringLiteral("Naam van bestand"), bestand_);
                      promotie_ = new QCheckBox(QStringLiteral("Enkel de promotie klanten"), box);
                      promotie_->setObjectName(QStringLiteral("sel_promotie"));
                      f->addRow(QString(), promotie_);
                      taal_ = combo("sel_taal");
                      f->addRow(QStringLiteral("Taal"), taal_);
                      soort_ = combo("sel_soort");
                      f->addRow(QStringLiteral("Soort"), soort_);
                      auto* row = new QWidget(box);
                      auto* h = new QHBoxLayout(row);
                      h->setContentsMargins(0, 0, 0, 0);
                      path_ = new QLineEdit(row);
                      path_->setObjectName(QStringLiteral("path"));
                      path_->setMinimumWidth(320);
                      auto* dots = new QPushButton(QStringLiteral("..."), row);
                      dots->setObjectName(QStringLiteral("cmdPath"));
                      dots->setFixedWidth(dots->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
                      QObject::connect(dots, &QPushButton::clicked, row, [this] { browse(); });
                      h->addWidget(path_, 1);
                      h->addWidget(dots);
                      f->addRow(QStringLiteral("Path"), row);
                      // Without this setting there is no button, and accept passes on
                      // klant_interesse as it stands.
                      if (session::sysvar()[session::sv.interesses]) {
                          auto* interests = new QPushButton(QStringLiteral("Interesses"), box);
                          interests->setObjectName(QStringLiteral("cmdInteresses"));
                          // The current choice goes in and the new one replaces it, so opening the
                          // picker again continues from the last result.
                          QObject::connect(interests, &QPushButton::clicked, box,
                                           [this] { klant_interesse = pickInterests(klant_interesse); });
                          f->addRow(QString(), interests);
                      }
                      return box;
                  }),
                  okCancel(false)});
}

bool EmailExport::init()
{
    // Every customer type, types and subtypes alike, by name; and the empty choice.
    type_->addItem(QString(), QString());
    // Without a database the type list holds just the empty choice, and the dialog still opens.
    if (session::app().hasDatabase()) {
        data::Query q(session::app().database());
        auto t = q.from(schema::ktpx);
        // Sorted on the upper-cased name, so that the order agrees with the upper-case text shown
        // in the list.
        q.orderBy(t.col(schema::ktpx.kt_oms).upperCased());
        auto rows = q.run(QStringLiteral("types"));
        for (rows->goTop(); !rows->eof(); rows->skip())
            type_->addItem(text::upper(text::trim(rows->current()[schema::ktpx.kt_oms])),
                           text::trim(rows->current()[schema::ktpx.kt_cod]));
    }
    // Once a language is picked, it cannot be cleared back to empty.
    taal_->addItem(QString(), QString());
    for (const auto& r : session::lists().talen.rows())
        taal_->addItem(text::trimRight(r.text), text::trim(r.code));
    // Picking the item at index 2 removes the empty item at 0 and moves the choice to index 1.
    // That fires this handler again, but item 0 now holds a real language, so the test on its code
    // and text stops a second removal.
    QObject::connect(taal_, &QComboBox::currentIndexChanged, taal_, [this](int i) {
        if (i > 0 && taal_->itemData(0).toString().isEmpty() && taal_->itemText(0).isEmpty())
            taal_->removeItem(0);
    });
    soort_->addItem(QString(), QString());
    for (const auto& r : session::lists().tklstatus.rows())
        soort_->addItem(text::trimRight(r.text), text::trim(r.code));
    // Must follow the filling of the list, because findData searches the items present. A code
    // that is not found gives -1, which the maximum turns into 0, the empty choice.
    soort_->setCurrentIndex(std::max(0, soort_->findData(sel_soort)));
    bestand_->setText(bestand);
    // The folder that is current when the dialog opens: the dossier's.
    path = withoutDrive(QDir::currentPath());
    path_->setText(path);
    return true;
}

void EmailExport::browse()
{
    // Cancelling the chooser returns an empty string, which leaves the path as it was.
    const QString folder = chooseFolder ? chooseFolder() : QString();
    if (folder.isEmpty())
        return;
    QString p = QDir::toNativeSeparators(folder);
    // A drive root such as "C:\" already ends in a separator and must not get a second one. Unlike
    // the starting folder set by init, a browsed folder keeps its drive.
    if (!p.endsWith(QDir::separator()))
        p += QDir::separator();
    // Both the member and the field are set: read takes the path from the field, so a change to
    // the member alone would be lost on accept.
    path = p;
    path_->setText(path);
}

// Takes the code stored with each list item, not the text shown; the empty choice gives an empty
// string. File name and path lose their surrounding blanks here, so accept can test them directly.
void EmailExport::read()
{
    type = type_->currentData().toString();
    sel_taal = taal_->currentData().toString();
    sel_soort = soort_->currentData().toString();
    sel_promotie = promotie_->isChecked();
    bestand = text::trim(bestand_->text());
    path = text::trim(path_->text());
}

void EmailExport::accept()
{
    read();
    // A name that is empty or only blanks ends here, before any query, and the dialog stays open.
    if (bestand.isEmpty())
        return;
    EmailSelection s;
    s.type = type;
    s.taal = sel_taal;
    s.soort = sel_soort;
    s.promotie = sel_promotie;
    s.interesse = klant_interesse;
    const QStringList lines = emailLines(session::app().database(), s);
    QString folder = QDir::fromNativeSeparators(path);
    // A relative folder is placed under the current one: "export" with "/data/d1" current becomes
    // "/data/d1/export". The test for a leading slash leaves a folder without a drive, the form
    // withoutDrive produces, as it is, even where Qt counts it as relative. An empty folder is
    // passed on empty.
    if (!folder.isEmpty() && QDir::isRelativePath(folder) && !folder.startsWith(QLatin1Char('/')))
        folder = QDir::current().filePath(folder);
    // A failed write leaves the dialog open with all entries in place, so another name or folder
    // can be tried.
    if (!writeEmailFile(emailFilePath(folder, bestand), lines)) {
        ui::showMessage(QStringLiteral("Kan bestand niet openen"), ui::MessageType::Information);
        return;
    }
    // The number reported is the count of lines handed to the writer; a selection that matches
    // nobody reports 0.
    ui::showMessage(QStringLiteral("Bestand is aangemaakt, klanten: ") + QString::number(lines.size()),
                    ui::MessageType::Information);
    requestClose();
}

} // namespace orv::masterdata::customers
