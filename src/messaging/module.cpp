/*
 * Enters the messaging screens in the form registry, so that the rest of the program can open them
 * by name. Each entry pairs a name with a function that makes a new form. Most forms are classes
 * of their own; the maintenance form and the lookup of the standard SMS texts are general forms
 * driven by the definitions built here.
 */
#include "messaging/module.h"

#include "controls/lookup.h"
#include "masterdata/codeform.h"
#include "messaging/centre.h"
#include "messaging/ftpforms.h"
#include "messaging/senddialog.h"
#include "messaging/smsform.h"
#include "messaging/systempanel.h"
#include "platform/ui/form.h"
#include "schema/sms.h"

namespace orv::messaging {

namespace {

// "messageserver" by name (Ctrl+F9, the toolbar's mail picture): the session's one centre comes forward;
// no second window opens.
class CentreForward : public ui::FormWindow {
public:
    CentreForward() : FormWindow(QStringLiteral("messageserver")) { }

protected:
    // Starts the centre before asking for its instance, and still allows for there being none.
    // Returning false keeps this form from opening: it exists only to give the centre a name in
    // the registry.
    bool init() override
    {
        startMessageCentre();
        if (MessageCentre* c = MessageCentre::instance())
            c->showmessages();
        return false;
    }
};

// The standard texts behind the SMS form's key: their maintenance form and their lookup.
masterdata::CodeForm::Def standardTexts()
{
    using schema::sms_message;
    // The lookup is tied by name to the "sersms" entry in registerForms, so the two have to change
    // together. In sms_message.sms_message the first name is the table and the second its column
    // with the message text.
    return {.name = "sms_message",
            .caption = "Sms standaardteksten",
            .table = &sms_message,
            .index = sms_message.tagCode,
            .key = masterdata::CodeForm::Key {.label = "Code", .field = sms_message.code, .mask = "!!!!!!!!"},
            .lookup = "sersms",
            .fields = {{"Omschrijving", ui::text(sms_message.sms_omschrijving)},
                       {"Bericht", ui::memo(sms_message.sms_message, 5)}}};
}

controls::LookupDef standardTextLookup()
{
    controls::LookupDef d;
    d.name = QStringLiteral("sersms");
    d.caption = QStringLiteral("Opzoeken sms standaardteksten");
    // The table and its columns are given as text here, unlike in standardTexts, so the compiler
    // does not notice when a rename in the schema misses them.
    d.table = QStringLiteral("sms_message");
    d.returnKey = QStringLiteral("code");
    d.regfrm = QStringLiteral("SRSMS");
    d.columns = {controls::lookupColumn("code", "code", "Code"),
                 controls::lookupColumn("sms_omschrijving", "", "Omschrijving")};
    return d;
}

} // namespace

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    // Made with an empty job list; the form's init() reads the jobs from the arguments it was
    // opened with.
    r.add(QStringLiteral("ftpconnect"), [] { return std::make_unique<FtpConnectForm>(); });
    r.add(QStringLiteral("messageserver"), [] { return std::make_unique<CentreForward>(); });
    r.add(QStringLiteral("kivberichtensysteem"), [] { return std::make_unique<SystemPanel>(); });
    r.add(QStringLiteral("kivberichtenstuur"), [] { return std::make_unique<SendDialog>(); });
    r.add(QStringLiteral("kivformsms"), [] { return std::make_unique<SmsForm>(); });
    r.add(QStringLiteral("sms_message"), [] { return masterdata::CodeForm::make(standardTexts()); });
    r.add(QStringLiteral("sersms"), [] { return std::make_unique<controls::LookupForm>(standardTextLookup()); });
}

} // namespace orv::messaging
