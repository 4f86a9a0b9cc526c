/*
 * Lets a session with advanced access choose what the right mouse button does and switch three
 * session modes. The four radio buttons stand for three flags in session::App: init() derives the
 * button from the flags, accept() derives the flags from the button, and the two mappings must
 * stay each other's inverse. The radio choice waits for OK, while the tick boxes write to the
 * session as they are toggled.
 */
#include "shell/admin/propadv.h"

#include "routines/translation.h"
#include "session/app.h"
#include "shell/admin/rights.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::shell::admin {

using namespace ui::layout;

AdvancedSettings::AdvancedSettings() : Dialog(QStringLiteral("propadv"))
{
    setCaption(QStringLiteral("Geavanceerde instellingen"));
    build(Column {
        Widget([this](QWidget* parent) {
            auto* box = new QGroupBox(QStringLiteral(" Rechter muistoets toewijzen aan"), parent);
            auto* v = new QVBoxLayout(box);
            options_ = new QButtonGroup(box);
            int id = 1;
            for (const char* caption : {"Basiseigenschappen wijzigen", "Alle eigenschappen wijzigen",
                                        "Vertalingen instellen", "niet gebruiken"}) {
                auto* b = new QRadioButton(QString::fromUtf8(caption), box);
                b->setObjectName(QStringLiteral("opt%1").arg(id));
                // The ids run from 1 to 4 in the order of the captions, and init() and accept()
                // use those numbers, so reordering or inserting a caption changes what they mean.
                options_->addButton(b, id++);
                v->addWidget(b);
            }
            return box;
        }),
        Widget([this](QWidget* parent) {
            auto* w = new QWidget(parent);
            auto* v = new QVBoxLayout(w);
            v->setContentsMargins(0, 0, 0, 0);
            load_ = new QCheckBox(QStringLiteral("Ingestelde eigenschappen gebruiken"), w);
            debug_ = new QCheckBox(QStringLiteral("Debugging-mode"), w);
            create_ = new QCheckBox(QStringLiteral("Vertaalbestand aanmaken"), w);
            for (QCheckBox* b : {load_, debug_, create_})
                v->addWidget(b);
            // The boxes act on the session at once, also when the dialog is left with Annuleren.
            QObject::connect(load_, &QCheckBox::toggled, w, [](bool on) { session::app().loadProperties = on; });
            QObject::connect(debug_, &QCheckBox::toggled, w, [](bool on) { session::app().debug = on; });
            // The create mode is held in two places, the session and the translation routines;
            // both are set here to keep them in step.
            QObject::connect(create_, &QCheckBox::toggled, w, [](bool on) {
                session::app().createTranslation = on;
                routines::translationModes().create = on;
            });
            return w;
        }),
        okCancel(true),
    });
}

bool AdvancedSettings::init()
{
    session::App& app = session::app();
    if (!app.advancedAccess)
        return false;
    if (!mayOpen(name()))
        return false;
    // Translating wins over the property flags, and allProperties counts only together with
    // allowPropChange. With allowPropChange on and allProperties off this gives 1; with
    // allProperties on alone it gives 4, not used.
    setOption(app.translate ? 3 : app.allowPropChange && app.allProperties ? 2 : app.allowPropChange ? 1 : 4);
    // The handlers are already connected, so a box that becomes ticked here also fires them,
    // writing back the value just read.
    load_->setChecked(app.loadProperties);
    debug_->setChecked(app.debug);
    create_->setChecked(app.createTranslation);
    return true;
}

// Gives 1 to 4, or -1 when no button is checked; accept() treats -1 like 4, with all three flags
// off.
int AdvancedSettings::option() const
{
    return options_->checkedId();
}

void AdvancedSettings::setOption(int option)
{
    // An id without a button is ignored and the current choice stays.
    if (QAbstractButton* b = options_->button(option))
        b->setChecked(true);
}

void AdvancedSettings::accept()
{
    session::App& app = session::app();
    const int o = option();
    // All three flags are rewritten, so nothing of an earlier choice lingers: going from 3 to 2
    // turns translate off and both property flags on.
    app.translate = o == 3;
    app.allowPropChange = o == 1 || o == 2;
    app.allProperties = o == 2;
    if (load_->isChecked())
        app.loadProperties = true;
    requestClose();
}

} // namespace orv::shell::admin
