/*
 * Builds the price file dialog from the list of layout settings. A setting gets a field named
 * after it in lower case, and the control bound to that field bears the same name, so layout() and
 * show() can carry the values between screen and PriceLayout with one loop over the definitions.
 * loaddata() and accept() move that layout between the screen and a file in the DATA folder.
 * readFile() hands the layout on screen to PriceFileImport along with three callbacks; one of them
 * opens AssignArticleDialog and passes its outcome back to the run.
 */
#include "exchange/pricefileform.h"

#include "exchange/editor.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/suppliers.h"
#include "session/app.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <list>

namespace orv::exchange {

using namespace ui::layout;

namespace {

// One row of the field list. The setting names are made by putting a prefix before the suffix:
// "Art" gives ML_VNArt, ML_TTArt, ML_DFArt and ML_UDArt for the columns Van, Tot, Default and
// Aanpassen.
struct Screen {
    const char* suffix;
    const char* page; // "A" Artikel, "L" Leverancier
    const char* label;
    // False leaves out the Van and Tot boxes, for a value that is not cut from the lines of the
    // file but chosen as a default.
    bool columns;
};
// The order here is the order of the rows on their page. A new suffix needs its prefixed names
// among the layout definitions too, because LayoutFields finds no field for a name that is not
// defined there.
const Screen screenRows[] {
    {"Art", "A", "Artikelcode", true},
    {"OmNl", "A", "Omschrijving NL", true},
    {"OmFr", "A", "Omschrijving FR", true},
    {"VkEhNl", "A", "Verkoopseenheid NL", true},
    {"VkEhFr", "A", "Verkoopseenheid FR", true},
    {"Btw", "A", "BTW Code", true},
    {"Imp", "A", "Imputatienummer", true},
    {"PGK", "A", "Prijsgroep", false},
    {"Mnt", "A", "Munt", false},
    {"Akp", "L", "Aankoopprijs", true},
    {"Ref", "L", "Referentie", true},
    {"Kor", "L", "Korting", true},
    {"Ake", "L", "Aankoopseenheid", true},
    {"Vpe", "L", "Verpakkingseenheid", true},
    {"Vkp", "L", "Verkoopprijs", true},
};

// Widths of the default boxes; 0: no default box.
int defaultWidth(const QString& s)
{
    // The number serves twice: as the width of the text field in LayoutFields and, when above 0,
    // as the sign that fieldRows() must show a default box. OmNl, OmFr, Akp and Vkp are not listed
    // and so have no box.
    static const QHash<QString, int> widths {{"Art", 20}, {"VkEhNl", 4}, {"VkEhFr", 3}, {"Btw", 1},
                                             {"Imp", 6},  {"PGK", 6},    {"Mnt", 6},    {"Ref", 25},
                                             {"Kor", 5},  {"Ake", 4},    {"Vpe", 10}};
    return widths.value(s, 0);
}

// The form's own fields: one per layout value, named as the value.
struct LayoutFields : data::TableDef {
    // The fields follow the layout definitions, so a setting added there gets its field here
    // without further work; only a text setting that needs another width than 40 has to be added
    // to the chain below.
    LayoutFields() : TableDef("leesdisk", "Inlezen Leveranciersbestanden")
    {
        name = text("lvbestand", 15, "Leverancier");
        for (const auto& d : layoutDefinitions().settings()) {
            // The name is kept in a std::list because its elements stay in place while it grows:
            // the pointer n taken from it remains valid for as long as this object lives.
            names.push_back(text::lower(d.name).toUtf8());
            const char* n = names.back().constData();
            int index = -1;
            switch (d.type) {
            case session::SettingType::Number:
                index = number(n, d.name.startsWith(QLatin1String("ML_DF")) ? 12 : 4,
                               d.name.startsWith(QLatin1String("ML_DF")) ? 4 : 0)
                            .index;
                break;
            case session::SettingType::Logical:
                index = logical(n).index;
                break;
            default: {
                int width = 40;
                // The prefix "ML_DF" is five characters, so ML_DFRef looks up "Ref" and becomes 25
                // wide; a suffix without a listed width gets 1, never 0. The order of the tests
                // matters further on: ML_SelGroep1 also starts with ML_Sel and would become 20
                // wide instead of 3 if that shorter prefix were tested first.
                if (d.name.startsWith(QLatin1String("ML_DF")))
                    width = std::max(defaultWidth(d.name.mid(5)), 1);
                else if (d.name == QLatin1String("ML_Type"))
                    width = 1;
                else if (d.name == QLatin1String("ML_Groep") || d.name.startsWith(QLatin1String("ML_SelGroep")))
                    width = 3;
                else if (d.name == QLatin1String("ML_Lev"))
                    width = 6;
                else if (d.name.startsWith(QLatin1String("ML_Sel")))
                    width = 20;
                else if (d.name == QLatin1String("ML_Bestand"))
                    width = 254;
                index = text(n, width).index;
            }
            }
            // Kept under the name as the definitions spell it, not in lower case; field() must be
            // asked with that same spelling.
            byName[d.name] = index;
        }
    }
    // An unknown setting gives a reference with index -1 instead of an error, so a misspelt name
    // shows up only where the reference is used.
    [[nodiscard]] ui::FieldRef field(const QString& setting) const { return {this, byName.value(setting, -1)}; }
    data::TextField name;
    std::list<QByteArray> names;
    QHash<QString, int> byName;
};

// Made at the first call and shared by all instances of the form. The references from field()
// point into this one object, which therefore has to outlive every control bound to it.
const LayoutFields& lf()
{
    static const LayoutFields f;
    return f;
}

// The link between a setting and its control: layout() and show() look controls up under this
// name. A control that is named by hand, such as "ml_type", must spell it exactly this way or its
// value is neither saved nor loaded.
QString controlName(const QString& setting)
{
    return text::lower(setting);
}

// A text box for one setting; with upper, what is typed is turned into capitals.
ui::ControlSpec box(const QString& setting, bool upper = false)
{
    auto s = ui::text(lf().field(setting)).editWhen(ui::EditWhen::Always).name(controlName(setting));
    if (upper)
        s.upper();
    return s;
}

ui::ControlSpec numberBox(const QString& setting)
{
    return ui::number(lf().field(setting)).editWhen(ui::EditWhen::Always).name(controlName(setting));
}

// Article groups for a combo, sorted by description: the description is what the user picks from,
// the code is what the setting receives. The session is held by reference and must live as long as
// the combo can ask for its rows.
ui::RowSource groups(data::DataSession& s)
{
    return ui::RowSource::table(
        [&s] {
            auto& a = s.select(schema::f_grpx);
            a.setOrder(schema::f_grpx.groms);
            return static_cast<data::Area*>(&a);
        },
        schema::f_grpx.gr_oms, schema::f_grpx.gr_cod);
}

// The rows of the field list on a page, in a grid under the headings "Omschrijving", "Van", "Tot", "Default" and
// "Aanpassen".
Node fieldRows(ui::FormWindow& form, const char* page, data::DataSession& s)
{
    // Nothing is made yet at this point: the grid needs its parent widget, so the work is left to
    // a function that runs when the form's layout is built. The form and the session are held by
    // reference until then.
    return Widget([&form, page, &s](QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* grid = new QGridLayout(w);
        grid->setContentsMargins(0, 0, 0, 0);
        int col = 0;
        for (const char* t : {"Omschrijving", "Van", "Tot", "Default", "Aanpassen"})
            grid->addWidget(new QLabel(QString::fromLatin1(t), w), 0, col++);
        // These controls sit in a grid of their own, outside the form's usual layout nodes, so
        // each is handed to the form explicitly; layout() and show() must be able to find it by
        // name.
        auto place = [&](const ui::ControlSpec& spec, int row, int column, const QString& label) {
            ui::Control& c = form.adopt(spec.create(form, w, label));
            grid->addWidget(c.widget(), row, column, Qt::AlignLeft);
        };
        // Row 0 holds the headings. The counter advances only for rows of this page, so the rows
        // skipped below leave no gaps in the grid.
        int row = 1;
        for (const Screen& r : screenRows) {
            if (QLatin1String(r.page) != QLatin1String(page))
                continue;
            const QString sx = QString::fromLatin1(r.suffix);
            const QString label = QString::fromLatin1(r.label);
            grid->addWidget(new QLabel(label, w), row, 0);
            if (r.columns) {
                place(numberBox(QStringLiteral("ML_VN") + sx), row, 1, label);
                place(numberBox(QStringLiteral("ML_TT") + sx), row, 2, label);
            }
            const QString df = QStringLiteral("ML_DF") + sx;
            // Price group and currency are picked from their tables. This test comes before the
            // one on defaultWidth(), since both suffixes have a width there as well and would
            // otherwise end up as plain text boxes.
            if (sx == QLatin1String("PGK") || sx == QLatin1String("Mnt")) {
                const bool prices = sx == QLatin1String("PGK");
                // The function that opens the table runs later than this loop step, so it takes
                // prices by value, while the session is held by reference.
                auto source = ui::RowSource::table(
                    [&s, prices] {
                        data::Area& a = prices ? static_cast<data::Area&>(s.select(schema::f_artpg))
                                               : static_cast<data::Area&>(s.select(schema::mntpx));
                        return &a;
                    },
                    prices ? ui::FieldRef(schema::f_artpg.ap_oms) : ui::FieldRef(schema::mntpx.mt_munt),
                    prices ? ui::FieldRef(schema::f_artpg.ap_cod) : ui::FieldRef(schema::mntpx.mt_cod));
                place(
                    ui::combo(lf().field(df), source).allowEmpty().editWhen(ui::EditWhen::Always).name(controlName(df)),
                    row, 3, label);
            } else if (sx == QLatin1String("Kor")) {
                // The discount also has a listed width, but its default is entered as a number, so
                // it is caught before the general text box.
                place(numberBox(df), row, 3, label);
            } else if (defaultWidth(sx) > 0) {
                // Default codes are typed in capitals, except those for Btw and Imp, which are
                // taken as typed.
                place(box(df, sx != QLatin1String("Btw") && sx != QLatin1String("Imp")), row, 3, label);
            }
            place(ui::check(lf().field(QStringLiteral("ML_UD") + sx), {})
                      .editWhen(ui::EditWhen::Always)
                      .name(controlName(QStringLiteral("ML_UD") + sx)),
                  row, 4, label);
            ++row;
        }
        // The empty sixth column takes up the spare width, which keeps the five real columns
        // together on the left.
        grid->setColumnStretch(5, 1);
        return w;
    });
}

// Ten selection rows starting at number from; the form calls it with 1 and 11 for ML_Sel1 to
// ML_Sel20 and the matching ML_SelGroep settings. Labels and children are parallel lists: each row
// must add exactly one to both.
Node groupRows(data::DataSession& s, int from)
{
    Node form(Node::Kind::Form);
    for (int n = from; n < from + 10; ++n) {
        Node row(Node::Kind::Row);
        row.children.push_back(box(QStringLiteral("ML_Sel%1").arg(n), true));
        row.children.push_back(ui::label(QStringLiteral("groepscode")));
        row.children.push_back(ui::combo(lf().field(QStringLiteral("ML_SelGroep%1").arg(n)), groups(s))
                                   .allowEmpty()
                                   .editWhen(ui::EditWhen::Always)
                                   .name(controlName(QStringLiteral("ML_SelGroep%1").arg(n))));
        form.labels.push_back(QStringLiteral("is gelijk aan"));
        form.children.push_back(row);
    }
    return form;
}

} // namespace

PriceFileForm::PriceFileForm() : Dialog(QStringLiteral("leesdisk"))
{
    setCaption(QStringLiteral("Inlezen Leveranciersbestanden"));
    // The form works on a session of its own, and the row sources and the import run all use it.
    // It has to exist before the nodes below are made, since they keep a reference to it.
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    auto& s = *session_;
    auto suppliers = ui::RowSource::table(
        [&s] {
            auto& a = s.select(schema::lvpx);
            return static_cast<data::Area*>(&a);
        },
        schema::lvpx.lv_nam, schema::lvpx.lv_cod);
    Node fields = fieldRows(*this, "A", s);
    Node supplierFields = fieldRows(*this, "L", s);
    build(Column {
        Form {{"Leverancier",
               Row {ui::text(lf().name)
                        .upper()
                        .editWhen(ui::EditWhen::Always)
                        .name(QStringLiteral("lvbestand"))
                        .onLeave([this] { loaddata(); }),
                    ui::button(QStringLiteral("..."), [this] { chooseLayout(); })
                        .editWhen(ui::EditWhen::Always)
                        .name(QStringLiteral("cmdkies"))}}},
        Pages {
            Page {"&Inlezen",
                  Column {
                      Buttons {{QStringLiteral("&Diskette Inlezen"), [this] { readFile(); }}},
                      Widget([this](QWidget* parent) {
                          status_ = new QLabel(parent);
                          status_->setObjectName(QStringLiteral("status"));
                          status_->hide();
                          return static_cast<QWidget*>(status_);
                      }),
                      Widget([this](QWidget* parent) {
                          progress_ = new QLabel(parent);
                          progress_->setObjectName(QStringLiteral("voortgang"));
                          progress_->setTextInteractionFlags(Qt::TextSelectableByMouse);
                          progress_->hide();
                          return static_cast<QWidget*>(progress_);
                      }),
                      Stretch {},
                  },
                  QStringLiteral("paginlezen")},
            Page {"&Parameters",
                  Column {
                      Form {
                          {"Omschrijving", box(QStringLiteral("ML_Oms"), true)},
                          {"Bestand (Volledig)", box(QStringLiteral("ML_Bestand"), true)},
                          {"Type bestand",
                           ui::combo(lf().field(QStringLiteral("ML_Type")),
                                     {{QStringLiteral("Database"), Value("D")}, {QStringLiteral("ASCII"), Value("A")}})
                               .editWhen(ui::EditWhen::Always)
                               .name(QStringLiteral("ml_type"))},
                          {"Artikelgroep",
                           ui::combo(lf().field(QStringLiteral("ML_Groep")), groups(s))
                               .allowEmpty()
                               .editWhen(ui::EditWhen::Always)
                               .name(QStringLiteral("ml_groep"))},
                          {"Leverancier",
                           ui::combo(lf().field(QStringLiteral("ML_Lev")), suppliers)
                               .allowEmpty()
                               .editWhen(ui::EditWhen::Always)
                               .name(QStringLiteral("ml_lev"))},
                          {"",
                           ui::check(lf().field(QStringLiteral("ML_Gem")), QStringLiteral("Gemiddelde"))
                               .editWhen(ui::EditWhen::Always)
                               .name(QStringLiteral("ml_gem"))},
                      },
                      Stretch {},
                  },
                  QStringLiteral("pagparameters")},
            Page {"&Artikel", Column {fields, Stretch {}}, QStringLiteral("pagartikel")},
            Page {"&Leverancier", Column {supplierFields, Stretch {}}, QStringLiteral("pagleverancier")},
            Page {"&Groepen",
                  Column {
                      Form {{"Selectie",
                             Row {ui::label(QStringLiteral("van")), numberBox(QStringLiteral("ML_Van")),
                                  ui::label(QStringLiteral("tot")), numberBox(QStringLiteral("ML_Tot"))}}},
                      Row {groupRows(s, 1), groupRows(s, 11)},
                      Stretch {},
                  },
                  QStringLiteral("paggroepen")},
        },
        okCancel(),
    });
    // Has to come after build(), because values can only be put into controls that exist. The
    // screen then starts with the values of a fresh PriceLayout.
    show(PriceLayout());
}

PriceFileForm::~PriceFileForm() = default;

QString PriceFileForm::dataFolder() const
{
    return QDir(session::app().progdir()).filePath(QStringLiteral("DATA"));
}

// Gives an empty Value both for a name without a control and for a control that has no value to
// show, so callers need not tell the two apart.
Value PriceFileForm::value(const QString& name) const
{
    auto* c = control(name);
    const auto v = c ? c->displayed() : std::nullopt;
    return v ? *v : Value();
}

// A name without a control is passed over, which lets show() run through all settings. The commit
// follows the display so that the value does not stay on screen only.
void PriceFileForm::setValue(const QString& name, const Value& v)
{
    if (auto* c = control(name)) {
        c->display(v);
        c->commit();
    }
}

// Collects what the controls display at this moment. A setting that has no control on the form
// keeps the value a new PriceLayout gives it.
PriceLayout PriceFileForm::layout() const
{
    PriceLayout l;
    for (const auto& d : layoutDefinitions().settings())
        if (control(controlName(d.name)))
            l.setValue(d.name, value(controlName(d.name)));
    return l;
}

void PriceFileForm::show(const PriceLayout& l)
{
    for (const auto& d : layoutDefinitions().settings())
        setValue(controlName(d.name), l.value(d.name));
}

// Runs when the user leaves the name box and after a choice in chooseLayout(). The boxes are
// filled only once load() has reported success, so a missing file or a failed read leaves the
// settings on screen as they were.
void PriceFileForm::loaddata()
{
    const QString name = text::trim(value(QStringLiteral("lvbestand")).text());
    if (name.isEmpty())
        return;
    // A name that is no valid file name loads nothing; saving it is refused.
    const QString path = layoutPath(dataFolder(), name);
    if (path.isEmpty())
        return;
    // The box takes over the file name as layoutPath() made it, so the user sees the name that is
    // really used.
    setValue(QStringLiteral("lvbestand"), Value(QFileInfo(path).fileName()));
    PriceLayout l = layout();
    try {
        if (l.load(path))
            show(l);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
    }
}

// Only the file name is kept of the choice; the folder is dropped, since loaddata() looks the name
// up in the data folder.
void PriceFileForm::chooseLayout()
{
    const QString file
        = dialogs().file(QStringLiteral("Leverancier"), QStringLiteral("Leveranciers (*.LEV *.lev)"), {});
    setValue(QStringLiteral("lvbestand"), Value(QFileInfo(file).fileName()));
    loaddata();
}

// Saves the layout under the name in the box and closes. Each step that fails, from writebuffer()
// to the saving itself, returns before requestClose(), so the dialog stays open with the user's
// entries.
void PriceFileForm::accept()
{
    if (!writebuffer())
        return;
    const QString name = text::trim(value(QStringLiteral("lvbestand")).text());
    if (name.isEmpty()) {
        ui::showMessage(QStringLiteral("Bestand mag niet leeg gelaten worden !"), ui::MessageType::Information);
        return;
    }
    const QString path = layoutPath(dataFolder(), name);
    if (path.isEmpty()) {
        ui::showMessage(QStringLiteral("Ongeldige naam van een leveranciersbestand : ") + name,
                        ui::MessageType::Warning);
        return;
    }
    try {
        // Creates the folder, with its parents, at the first save; a folder that already exists is
        // left alone.
        QDir().mkpath(dataFolder());
        layout().save(path);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return;
    }
    requestClose();
}

void PriceFileForm::readFile()
{
    if (!writebuffer())
        return;
    status_->setText(QStringLiteral("Bezig met inlezen, even geduld ..."));
    status_->show();
    // The run works with a copy of what is on screen now, so a layout can be tried out without
    // being saved first.
    const PriceLayout l = layout();
    PriceFileImport run(*session_, l, session::app().user);
    ui::Progress p(QStringLiteral("Bezig met inlezen, even geduld ..."));
    p.escapable = true;
    // The question appears only after Escape was pressed, and only the answer Yes stops the run;
    // any other answer lets it go on. Like the progress callback, this one refers to the local p
    // and may be called only while run.run() is busy.
    run.stopAsked = [&p] {
        p.step();
        return p.takeEscape()
            && ui::showMessage(QStringLiteral("Wenst u zeker inlezen te beëindigen ?"), ui::MessageType::YesNo)
            == ui::AnswerYes;
    };
    // Holds up the run until the user has decided on this reference. If the dialog cannot start,
    // the empty Assignment is returned, the same outcome as skip() gives.
    run.assign = [](const QString& reference, const QString& description) {
        AssignArticleDialog d(reference, description);
        if (!d.start())
            return Assignment {};
        d.exec();
        return d.outcome();
    };
    // The text goes to two places: the progress display p, which ends with this method, and the
    // label on the form, which stays readable and can be copied afterwards.
    run.progress = [this, &p](const QString& text) {
        progress_->setText(text);
        progress_->show();
        p.setText(text);
        p.step();
    };
    // An empty text stands for a run that came to its end; anything else is shown, and the status
    // line is then not set to finished.
    const QString message = run.run();
    if (!message.isEmpty()) {
        ui::showMessage(message, ui::MessageType::Information);
        return;
    }
    status_->setText(QStringLiteral("Inlezen is beëindigd !"));
}

// --- the assignment of a reference ---

namespace {
// The buffer behind the assignment dialog: the first two fields are only shown, the other two take
// the user's choice.
struct AssignFields : data::TableDef {
    AssignFields() : TableDef("leesart", "Toewijzen artikel") { }
    data::TextField ref = text("ref", 25, "Leveranciers referentie");
    data::TextField oms = text("oms", 100, "Omschrijving");
    data::TextField groep = text("groep", 3, "Groep");
    data::TextField artikel = text("artikel", 25, "Artikel");
};
const AssignFields& af()
{
    static const AssignFields f;
    return f;
}
} // namespace

AssignArticleDialog::AssignArticleDialog(const QString& reference, const QString& description)
    : Dialog(QStringLiteral("leesart"))
{
    setCaption(QStringLiteral("Toewijzen artikel"));
    // Same list as groups(), but read through the application's own session, because this dialog
    // has none.
    auto groupList = ui::RowSource::table(
        [] {
            auto& a = session::app().data().select(schema::f_grpx);
            a.setOrder(schema::f_grpx.groms);
            return static_cast<data::Area*>(&a);
        },
        schema::f_grpx.gr_oms, schema::f_grpx.gr_cod);
    build(Column {
        Form {
            {"Leveranciers referentie", ui::text(af().ref).readOnly().name(QStringLiteral("ref"))},
            {"Omschrijving", ui::text(af().oms).readOnly().name(QStringLiteral("oms"))},
            {"Groep", ui::combo(af().groep, groupList).editWhen(ui::EditWhen::Always).name(QStringLiteral("groep"))},
            {"Artikel", ui::text(af().artikel).upper().editWhen(ui::EditWhen::Always).name(QStringLiteral("artikel"))},
        },
        Buttons {{QStringLiteral("&Ok"), [this] { accept(); }},
                 {QStringLiteral("&Niet opnemen"), [this] { skip(); }},
                 {QStringLiteral("&Annuleren"), [this] { cancel(); }}},
    });
    for (const auto& [name, v] : {std::pair {"ref", reference}, std::pair {"oms", description}})
        if (auto* c = control(QString::fromLatin1(name))) {
            // The boxes are read-only, so the value is written to the field behind the control
            // first and the control then loads it from there.
            c->binding().write(Value(v)); // shown, never edited
            c->load();
        }
}

void AssignArticleDialog::accept()
{
    if (!writebuffer())
        return;
    auto get = [this](const char* n) {
        auto* c = control(QString::fromLatin1(n));
        return c && c->displayed() ? c->displayed()->text() : QString();
    };
    const QString code = text::trim(get("artikel"));
    // Group and article are joined into one key in which the group takes up three positions: group
    // "AB" with article "X1" gives "AB X1", and no group gives three blanks before the code.
    // Without an article the outcome is the same as that of skip().
    outcome_
        = code.isEmpty() ? Assignment {} : Assignment {Assignment::Article, text::padRight(get("groep"), 3) + code};
    requestClose();
}

void AssignArticleDialog::skip()
{
    // The default Assignment means that this reference is not taken up; only Stop, set by
    // cancel(), asks for the end of the run.
    outcome_ = {};
    requestClose();
}

void AssignArticleDialog::cancel()
{
    outcome_ = {Assignment::Stop, {}};
    requestClose();
}

} // namespace orv::exchange
