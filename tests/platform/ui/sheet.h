// A small form for the control tests: one field of each kind, built from a layout the test gives, in the
// state the test sets (editing by default).
#pragma once

#include "driver.h"

#include "platform/data/dictionary.h"
#include "platform/ui/form.h"
#include "platform/ui/layout.h"
#include "platform/ui/theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <QString>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace with
// QString and not in orv::test.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace orv::test {

// Each member is made by a call to a maker inherited from TableDef, which works because the base
// is constructed before the members. The members are initialised in the order they are declared.
struct Fields : data::TableDef {
    Fields() : TableDef("tst_fields", "Velden") { }
    data::TextField code = text("f_code", 6, "Code");
    data::TextField oms = text("f_oms", 30, "Omschrijving");
    data::TextField opm = text("f_opm", 60, "Opmerking");
    data::NumField prijs = number("f_prijs", 10, 2, "Prijs");
    data::NumField aantal = number("f_aantal", 10, 3, "Aantal");
    data::DateField datum = date("f_datum", "Datum");
    data::TextField dag = text("f_dag", 2, "Dag");
    data::TextField week = text("f_week", 7, "Week");
    data::TextField uur = text("f_uur", 5, "Uur");
    data::TextField tijd = text("f_tijd", 8, "Tijd");
    data::TextField notitie = memo("f_memo", "Memo");
    data::BoolField vlag = logical("f_vlag", "Vlag");
    data::TextField mail = text("f_mail", 60, "E-mail");
    data::NumField stuks = number("f_stuks", 3, 0, "Stuks");
    data::TextField soort = text("f_soort", 1, "Soort");
    data::NumField teller = number("f_teller", 6, 0, "Teller");
};

// One shared instance, built at the first call, so layouts and tests refer to the same field
// objects.
inline const Fields& fields()
{
    static const Fields f;
    return f;
}

class Sheet : public ui::FormWindow {
public:
    explicit Sheet(const ui::layout::Node& layout, ui::FormState state = ui::FormState::Edit)
        : FormWindow(QStringLiteral("sheet"))
    {
        // The controls must exist before the state is set and they are refreshed.
        build(layout);
        setState(state);
        refreshControls();
    }
    [[nodiscard]] bool searching() const override { return search; }
    // Already false when the constructor body runs; a test sets it to make searching() answer
    // true.
    bool search = false;
    // The stored value of a control.
    Value value(const QString& control) { return FormWindow::control(control)->binding().read(); }
    void set(const QString& control, const Value& v)
    {
        // The parameter hides the method of the same name, hence the qualified call. The name must
        // be that of a control in the layout.
        ui::Control* c = FormWindow::control(control);
        c->binding().write(v);
        // Brings the control in line with the value just written to its binding.
        c->load();
    }
};

// The program's look while it lives; the look before it comes back afterwards.
struct ProgramLook {
    // The members below are initialised before this body runs, so they hold the look from before
    // the theme.
    ProgramLook() { ui::theme::apply(*qApp); }
    ~ProgramLook()
    {
        qApp->setStyleSheet(sheet);
        // The style is kept by name and created anew, because setStyle deletes the style it
        // replaces. Palette and font follow, as a change of style can alter the palette.
        qApp->setStyle(QStyleFactory::create(style));
        qApp->setPalette(palette);
        qApp->setFont(font);
    }
    // A copy would put the old look back a second time, at its own end.
    ProgramLook(const ProgramLook&) = delete;
    ProgramLook& operator=(const ProgramLook&) = delete;
    QString sheet = qApp->styleSheet();
    QString style = qApp->style()->name();
    QPalette palette = qApp->palette();
    QFont font = qApp->font();
};

} // namespace orv::test
