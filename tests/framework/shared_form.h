// The customer form that two processes open on the same dossier in the tests of editing between
// workstations (the test program and tests/helpers/form_editor.cpp).
#pragma once

#include "framework/dataform.h"
#include "platform/data/fixture.h"

namespace orv::test {

class SharedKlantForm : public framework::DataForm {
public:
    explicit SharedKlantForm(bool formfield)
        : DataForm(QStringLiteral("tst_gedeeld"), klant(), klant().byCode, formfield)
    {
        using namespace ui::layout;
        setCaption(QStringLiteral("Klanten"));
        build(Form {{"Code", key(klant().code)}, {"Naam", ui::text(klant().naam)}});
    }
};

} // namespace orv::test
