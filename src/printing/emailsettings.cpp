/*
 * Edits the e-mail settings in tab pages: one for the workstation's sign-on and printer, and one
 * for each document code's subject, body and options. All pages are built once in init(), but
 * their controls get a record only when showPage() first shows them. Edits stay in the two shared
 * work areas until ok() stores them, and closing() releases those areas. EmailSender::getemail()
 * reads these same fields when a mail is prepared.
 */
#include "printing/emailsettings.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "printing/counters.h"
#include "printing/prtbstcode.h"
#include "printing/widgets.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv::printing {

using namespace ui::layout;
using schema::f_usset;
using schema::nrpx;

namespace {

// Opening and closing must use the same prefix, or closing() would not find the areas that init()
// opened.
const QString areaPrefix = QStringLiteral("instemail_");

} // namespace

EmailSettingsForm::EmailSettingsForm() : FormWindow(QStringLiteral("instemail"))
{
    setCaption(QStringLiteral("Instellingen e-mail"));
    // Each page has a caption, a code and a list of bindings that init() fills. The code serves as
    // the key of the page's record, selects the layout and, in lower case, names the controls:
    // "OFF" gives "off_onderwerp".
    pages_ = {{QStringLiteral("Instellingen"), QStringLiteral("EML"), {}},
              {QStringLiteral("Offertes"), QStringLiteral("OFF"), {}},
              {QStringLiteral("Orders"), QStringLiteral("ORD"), {}},
              {QStringLiteral("Bestelbons"), QStringLiteral("BST"), {}},
              {QStringLiteral("Leveringbons"), QStringLiteral("LVB"), {}},
              {QStringLiteral("Facturen"), QStringLiteral("FAK"), {}},
              {QStringLiteral("Lijsten"), QStringLiteral("LST"), {}}};
}

EmailSettingsForm::~EmailSettingsForm() = default;

bool EmailSettingsForm::init()
{
    const SettingsAreas areas = openSettingsAreas(areaPrefix);
    counters_ = areas.counters;
    workstation_ = areas.workstation;

    // The control takes ownership of the binding, while the page keeps a plain pointer so that
    // showPage() can aim it at a record later. The pointer is noted before ownership moves, and is
    // valid only as long as the control lives.
    const auto row = [&](Page& page, data::WorkArea& area, const auto& field, bool secret = false) {
        auto b = std::make_unique<RowBinding>(area, field.index, RowBinding::Lock::Once, secret);
        page.bindings.push_back(b.get());
        return b;
    };
    build(Column {
        Widget([&](QWidget* p) {
            tabs_ = new QTabWidget(p);
            tabs_->setObjectName(QStringLiteral("pages"));
            for (Page& page : pages_) {
                auto* w = new QWidget(tabs_);
                w->setObjectName(page.code.toLower());
                auto* l = new QVBoxLayout(w);
                const QString n = page.code.toLower() + u'_';
                if (page.code == u"EML") {
                    auto* user = addControl<ui::TextBox>(*this, w, n + QStringLiteral("user"),
                                                         row(page, *workstation_, f_usset.uss_rvc1));
                    // The last argument marks the field as secret. getemail() decrypts this same
                    // field, so it must not be bound as ordinary text.
                    auto* password = addControl<ui::TextBox>(*this, w, n + QStringLiteral("paswoord"),
                                                             row(page, *workstation_, f_usset.uss_rvc2, true));
                    password->edit()->setEchoMode(QLineEdit::Password);
                    password->edit()->setMaxLength(100);
                    auto* login = addControl<ui::CheckBox>(*this, w, n + QStringLiteral("login"),
                                                           row(page, *workstation_, f_usset.uss_rvl1),
                                                           QStringLiteral("e-mail log-in"));
                    printer_ = new PrinterControl(QStringLiteral("EML"), w, &session::app().data());
                    l->addWidget(fieldGrid(w,
                                           {{QStringLiteral("Gebruiker / profiel"), user->widget()},
                                            {QStringLiteral("paswoord"), password->widget()},
                                            {QString(), login->widget()},
                                            {QStringLiteral("Printer"), printer_}}));
                } else {
                    // Subject and body are bound to the base columns only. Where the language
                    // columns exist, getemail() reads those as well, and this page does not show
                    // them.
                    auto* subject = addControl<ui::TextBox>(*this, w, n + QStringLiteral("onderwerp"),
                                                            row(page, *counters_, nrpx.nr_emailsubject));
                    subject->edit()->setMaximumWidth(QWIDGETSIZE_MAX);
                    auto* body = addControl<ui::EditBox>(*this, w, n + QStringLiteral("tekst"),
                                                         row(page, *counters_, nrpx.nr_emailbody), 10);
                    // Tab moves on to the next field instead of putting a tab character in the
                    // text.
                    body->edit()->setTabChangesFocus(true);
                    // This switch becomes showdlg in getemail(), which opens the compose dialog
                    // before sending.
                    auto* dialog = addControl<ui::CheckBox>(*this, w, n + QStringLiteral("dialoog"),
                                                            row(page, *counters_, nrpx.nr_emaildlg),
                                                            QStringLiteral("Laten wijzigen voor het verzenden"));
                    auto* header = addControl<ui::CheckBox>(*this, w, n + QStringLiteral("hoofding"),
                                                            row(page, *counters_, nrpx.nr_emailheader),
                                                            QStringLiteral("Hoofdgegevens afdrukken"));
                    l->addWidget(fieldGrid(w,
                                           {{QStringLiteral("Onderwerp"), subject->widget()},
                                            {QStringLiteral("Tekst"), body->widget()},
                                            {QString(), dialog->widget()},
                                            {QString(), header->widget()}}));
                }
                l->addStretch(1);
                tabs_->addTab(w, page.caption);
            }
            tabs_->setMinimumSize(680, 360);
            // Connected after the pages are added, because QTabWidget already reports a change
            // when its first tab arrives, and showPage() would then run in the middle of building.
            QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { showPage(i); });
            return tabs_;
        }),
        Buttons {{QStringLiteral("&Ok"), [this] { ok(); }}},
    });
    // That first signal was missed, so the first page is loaded by hand, once all controls exist.
    showPage(0);
    return true;
}

void EmailSettingsForm::showPage(int index)
{
    // The last test also ends the recursion: setCurrentIndex() below can emit currentChanged,
    // which comes back here with the page that is already shown.
    if (index < 0 || index >= static_cast<int>(pages_.size()) || index == shown_)
        return;
    // The field being edited is written while shown_ still names the old page and before any
    // binding moves.
    writebuffer();
    shown_ = index;
    Page& page = pages_[static_cast<size_t>(index)];
    // The record is made when it is missing, so the bindings always have one to point at: "EML"
    // leads to this workstation's row, "ORD" to the master row of that code.
    const qint64 recno
        = page.code == u"EML" ? ensureWorkstationRow(*workstation_, page.code) : ensureMaster(*counters_, page.code);
    // Only this page's bindings move; pages shown earlier keep their own records.
    for (RowBinding* b : page.bindings)
        b->take(recno);
    if (page.code == u"EML" && printer_)
        printer_->load_data();
    // The values are on screen before the page takes the focus.
    refreshControls();
    tabs_->setCurrentIndex(index);
}

void EmailSettingsForm::ok()
{
    // The window stays open when the last field cannot be written or the storing fails, so the
    // user's input is not lost.
    if (!writebuffer())
        return;
    if (storeSettings())
        requestClose();
}

void EmailSettingsForm::closing()
{
    closeSettingsAreas(areaPrefix);
    // The areas are gone after the call above, so the pointers are cleared with them.
    counters_ = workstation_ = nullptr;
}

} // namespace orv::printing
