// The settings of the program: one typed value per setting, stored in table f_sysvar.
//
//     if (sysvar()[sv.vertaal]) ...
//     sysvar().set(sv.decimalen_aantal, 3);
//     sysvar().value("email_cdo_server")        // by name, for stored expressions and the property editor
//     sysvar().save();                          // writes what changed since the last load or save
//
// While the application's `userProperties` is on and a user is logged in, a setting whose name begins with
// two underscores is kept per workstation and one with one underscore per user; every other setting, and
// every setting while the switch is off, once for the dossier. C++ cannot name a member with leading
// underscores, so those members drop them: `sv.screen_backcolor` is `__screen_backcolor`.
#pragma once

#include "session/settings.h"

#include <QStringList>

namespace orv::data {
class DataSession;
}

namespace orv::session {

struct SysvarDef : SettingsDef {
    // Screen behaviour and input.
    BoolSetting shortCutMenu = logical("shortCutMenu");
    BoolSetting xpstyle = logical("xpstyle");
    BoolSetting datadetailautomaticenter = logical("datadetailautomaticenter", true);
    BoolSetting dataform_autosearch = logical("dataform_autosearch");
    BoolSetting set_confirm = logical("set_confirm", true);
    BoolSetting browsetext_searchexact = logical("browsetext_searchexact", true);
    BoolSetting browsesearch_allowadjust = logical("browsesearch_allowadjust");
    BoolSetting noinputcheck = logical("noinputcheck");
    NumSetting decimalen_aantal = number("decimalen_aantal", 2);
    NumSetting hyperlink_forecolor = number("hyperlink_forecolor", 128 + 64 * 65536); // RGB 128, 0, 64
    BoolSetting vertaal = logical("vertaal");
    NumSetting messagetype = number("_messagetype", 1);
    TextSetting screen_picture = text("__screen_picture");
    NumSetting screen_backcolor = number("__screen_backcolor", 0);
    TextSetting shutdown_time = text("shutdown_time");
    BoolSetting logerrors = logical("logerrors", true);
    BoolSetting report_behavior_90 = logical("report_behavior_90");
    BoolSetting hideiconbar = logical("hideiconbar");
    BoolSetting datadetailtabstop = logical("datadetailtabstop");
    BoolSetting citrixfix = logical("citrixfix");
    BoolSetting document_opmaak = logical("document_opmaak");
    NumSetting order_backcolor = number("order_backcolor", 0);
    NumSetting order_tekstcolor = number("order_tekstcolor", 0);
    NumSetting levbon_backcolor = number("levbon_backcolor", 0);
    NumSetting levbon_tekstcolor = number("levbon_tekstcolor", 0);
    NumSetting offerte_backcolor = number("offerte_backcolor", 0);
    NumSetting offerte_tekstcolor = number("offerte_tekstcolor", 0);
    NumSetting factuur_backcolor = number("factuur_backcolor", 0);
    NumSetting factuur_tekstcolor = number("factuur_tekstcolor", 0);

    // Printing, files and outside programs.
    BoolSetting papersize = logical("papersize", true);
    NumSetting stafdruk = number("stafdruk", 1);
    TextSetting filepath = text("filepath");
    BoolSetting prtdocflow = logical("prtdocflow");
    BoolSetting printcopies = logical("printcopies");
    BoolSetting levbon_copie2_prijzen = logical("levbon_copie2_prijzen");
    BoolSetting print_preview_builtin = logical("__print_preview_builtin");
    BoolSetting print_preview_exporter_modal = logical("__print_preview_exporter_modal", true);
    TextSetting pdffactorykey = text("pdffactorykey");
    TextSetting pdffactorykey2 = text("pdffactorykey2");
    TextSetting exportprog = text("exportprog");
    TextSetting importprog = text("importprog");
    TextSetting importcaption = text("importcaption");
    BoolSetting word_save_event_docs = logical("word_save_event_docs");
    BoolSetting word_toon_bestandsnaam_scherm = logical("_word_toon_bestandsnaam_scherm");
    BoolSetting word_toon_lograppel_scherm = logical("_word_toon_lograppel_scherm");
    TextSetting exportcaption = text("exportcaption");
    TextSetting word_printer = text("__word_printer");

    // E-mail, SMS and messages.
    BoolSetting email_outlook = logical("__email_outlook");
    BoolSetting mailmapi = logical("mailmapi");
    TextSetting email_cdo_server = text("email_cdo_server");
    NumSetting email_cdo_port = number("email_cdo_port", 0);
    TextSetting email_cdo_user = text("email_cdo_user");
    TextSetting email_cdo_password = secret("email_cdo_password");
    TextSetting email_cdo_from = text("email_cdo_from");
    NumSetting email_cdo_authenticate = number("email_cdo_authenticate", 0);
    BoolSetting email_cdo_secure = logical("email_cdo_secure");
    // The mail servers (host names separated by ";") to which mail may go without TLS when the server offers
    // none: the login and the mail then cross the network unencrypted. Empty: TLS is required of every one,
    // whatever email_cdo_secure says.
    TextSetting smtp_plaintext_hosts = text("smtp_plaintext_hosts");
    TextSetting sms_in = text("sms_in"); // folders, sender and interval: texts and a number, never a logical
    TextSetting sms_uit = text("sms_uit");
    TextSetting sms_sender = text("sms_sender");
    NumSetting sms_interval = number("sms_interval", 0);
    BoolSetting emailcentrale = logical("emailcentrale");
    BoolSetting vosterin_emailattachment = logical("vosterin_emailattachment");

    // Customers and suppliers.
    TextSetting srtklt = text("srtklt", QStringLiteral("B"));
    TextSetting typklt = text("typklt");
    TextSetting bvwklt = text("bvwklt");
    TextSetting klant_agent = text("klant_agent");
    TextSetting klant_prijzen_op_lvb = text("klant_prijzen_op_lvb");
    NumSetting klant_kkon = number("klant_kkon", 0);
    TextSetting klant_freq_facturatie = text("klant_freq_facturatie");
    TextSetting klant_type_facturatie = text("klant_type_facturatie");
    TextSetting bvwlev = text("bvwlev");
    BoolSetting bezoekopv = logical("bezoekopv");
    BoolSetting adreslower = logical("adreslower");
    BoolSetting klant_straat2 = logical("klant_straat2");
    BoolSetting kltextra = logical("kltextra");
    BoolSetting postadres = logical("postadres");
    BoolSetting interesses = logical("interesses");
    BoolSetting klanten_show_all = logical("klanten_show_all");
    BoolSetting optie_vatservice = logical("optie_vatservice");
    BoolSetting optie_vatservice_log = logical("optie_vatservice_log");
    BoolSetting facturatie_net = logical("facturatie_net");
    BoolSetting kortmatrix = logical("kortmatrix");
    BoolSetting prijs_promoties = logical("prijs_promoties");
    BoolSetting laatsteprijs = logical("laatsteprijs");
    BoolSetting babelway = logical("babelway");
    TextSetting dealernummer = text("dealernummer");
    TextSetting standaardleverancier = text("standaardleverancier");
    TextSetting standaardleverancieremail = text("standaardleverancieremail");
    BoolSetting klanten_show_tab_logging = logical("klanten_show_tab_logging");
    SettingRange<QString> intresse = texts("intresse", 15);
    TextSetting babelway_customerean = text("babelway_customerean");
    DateSetting babelway_datefrom = date("babelway_datefrom");
    TextSetting babelway_ftpdirectory = text("babelway_ftpdirectory");
    TextSetting babelway_ftp = text("babelway_ftp");
    TextSetting babelway_user = text("babelway_user");
    TextSetting babelway_pwd = secret("babelway_pwd");
    NumSetting babelway_poort = number("babelway_poort", 21);
    TextSetting babelway_desadv_user = text("babelway_desadv_user");
    TextSetting babelway_desadv_pwd = secret("babelway_desadv_pwd");

    // Stock, prices and documents.
    BoolSetting updvoor = logical("updvoor", true);
    BoolSetting magvoor = logical("magvoor");
    BoolSetting eurodos = logical("eurodos");
    TextSetting btwport = text("btwport");
    BoolSetting fiskvert = logical("fiskvert", true);
    BoolSetting evenbarcode = logical("evenbarcode", true);
    NumSetting lenbarcode = number("lenbarcode", 0);
    BoolSetting waarmerking = logical("waarmerking");
    BoolSetting instgrootb = logical("instgrootb");
    BoolSetting instafschr = logical("instafschr");
    BoolSetting tacholaadlos = logical("tacholaadlos");
    NumSetting gewestaank = number("gewestaank", 1);
    NumSetting gewestverz = number("gewestverz", 1);
    TextSetting btwcodeaank = text("btwcodeaank");
    NumSetting btwprocaank = number("btwprocaank", 0);
    SettingRange<QString> prodsilo = texts("prodsilo", 6);
    BoolSetting voorraadbewegingen_importeren_exporteren = logical("voorraadbewegingen_importeren_exporteren");
    BoolSetting voorraaddelupd = logical("voorraaddelupd");
    NumSetting kassa_klantenkaart_methode = number("kassa_klantenkaart_methode", 1);
    TextSetting sscc_bedrijfs_prefix = text("sscc_bedrijfs_prefix");

    // Bookkeeping, invoicing transfer and sister firms.
    TextSetting findb = text("findb");
    BoolSetting autboek = logical("autboek");
    BoolSetting gnafdruk = logical("gnafdruk");
    BoolSetting doorfact = logical("doorfact");
    TextSetting kldoorfact = text("kldoorfact"); // customer number, six digits
    TextSetting kldoorfact_frankrijk = text("kldoorfact_frankrijk");
    NumSetting perdoorfact_fr = number("perdoorfact_fr", 0);
    TextSetting doorfact_db_vkf_frankrijk1 = text("doorfact_db_vkf_frankrijk1");
    TextSetting doorfact_db_vkf_frankrijk2 = text("doorfact_db_vkf_frankrijk2");
    TextSetting doorfact_db_vkn_frankrijk2 = text("doorfact_db_vkn_frankrijk2");
    BoolSetting maatwerk_zelmoret = logical("maatwerk_zelmoret");
    BoolSetting btwboekh = logical("btwboekh");
    NumSetting btw_aangifte_soort = number("btw_aangifte_soort", 1);
    BoolSetting btw_kleine_onderneming = logical("btw_kleine_onderneming");
    NumSetting intrastat_aangifte = number("intrastat_aangifte", 3);
    BoolSetting bh_afdelingen = logical("bh_afdelingen");
    TextSetting bh_afdelingen_standaard = text("bh_afdelingen_standaard");
    BoolSetting kassa_afsluiting_updboek = logical("kassa_afsluiting_updboek");
    NumSetting kassa_afsluiting_start_bedrag = number("kassa_afsluiting_start_bedrag", 0);
    NumSetting ing_borderel_nummer = number("ing_borderel_nummer", 1);
    TextSetting firma_bank1_naam = text("firma_bank1_naam");
    TextSetting firma_bank1_iban = text("firma_bank1_iban");
    TextSetting firma_bank1_bic = text("firma_bank1_bic");
    TextSetting firma_bank2_naam = text("firma_bank2_naam");
    TextSetting firma_bank2_iban = text("firma_bank2_iban");
    TextSetting firma_bank2_bic = text("firma_bank2_bic");
    TextSetting betaal_kosten_niet_sepa = text("betaal_kosten_niet_sepa", QStringLiteral("SHAR"));
    TextSetting excel_file_betaling = text("excel_file_betaling");
    BoolSetting doorfact_imp = logical("doorfact_imp");

    // Digital archive and its document store.
    TextSetting digitaal_archief_input_directory = text("digitaal_archief_input_directory");
    TextSetting digitaal_archief_directory = text("__digitaal_archief_directory");
    BoolSetting digitaal_archief_logging = logical("digitaal_archief_logging");
    TextSetting digitaal_archief_logging_directory = text("digitaal_archief_logging_directory");
    BoolSetting digitaal_archief_user = logical("__digitaal_archief_user", true);
    BoolSetting digitaal_archief_aankoopfacturen = logical("__digitaal_archief_aankoopfacturen", true);
    BoolSetting digitaal_archief_verkoopfacturen = logical("__digitaal_archief_verkoopfacturen", true);
    BoolSetting digitaal_archief_leveringsbons = logical("__digitaal_archief_leveringsbons", true);
    BoolSetting digitaal_archief_interventiefiche = logical("__digitaal_archief_interventiefiche", true);
    BoolSetting digitaal_archief_werkfiche = logical("__digitaal_archief_werkfiche", true);
    BoolSetting digitaal_archief_retourbons = logical("__digitaal_archief_retourbons", true);
    TextSetting quorveldirectory = text("__quorveldirectory"); // a folder
    BoolSetting quorvelderden = logical("__quorvelderden");
    BoolSetting quorveldossierkeuze = logical("__quorveldossierkeuze");
    BoolSetting quorvelfacturen = logical("__quorvelfacturen");
    BoolSetting quorvelkredietnota = logical("__quorvelkredietnota");
    BoolSetting quorvelleveringsbons = logical("__quorvelleveringsbons");
    BoolSetting quorvelvkpfacturen = logical("__quorvelvkpfacturen");
    BoolSetting quorvelzendnota = logical("__quorvelzendnota");
    BoolSetting digitaal_archief = logical("__digitaal_archief");
    BoolSetting digitaal_archief_aankoopkredietnota = logical("__digitaal_archief_aankoopkredietnota", true);
    BoolSetting digitaal_archief_verkoopkredietnota = logical("__digitaal_archief_verkoopkredietnota", true);
    BoolSetting quorvel_user = logical("__quorvel_user", true);

    // Program update and FTP.
    TextSetting ftpdir = text("ftpdir", QStringLiteral("c:\\kivwin"));
    // No update server is built in: the installation enters its host on the download dialog.
    TextSetting ftpip = text("ftpip");
    NumSetting ftpport = number("ftpport", 8888);
    TextSetting ftpuser = text("ftpuser");
    TextSetting ftppw = secret("ftppw");
    BoolSetting ftp_disablepasv = logical("__ftp_disablepasv", true);
    // The update servers (host names separated by ";") that may be reached over plain FTP, without TLS: their
    // user name, password and files then cross the network unencrypted. Empty: TLS is required of every one.
    TextSetting ftp_plaintext_hosts = text("ftp_plaintext_hosts");

    // Devices: paths, numbers and codes in their own types, switches as logicals.
    NumSetting weegnetwerk_type = number("__weegnetwerk_type", 0);
    BoolSetting weegnetwerk_weegbestand = logical("weegnetwerk_weegbestand");
    TextSetting weegnetwerk_weegbestand_path = text("weegnetwerk_weegbestand_path");
    NumSetting aanttickets = number("aanttickets", 0);
    NumSetting ataanvoer = number("ataanvoer", 0);
    NumSetting atafvoer = number("atafvoer", 0);
    NumSetting atderden = number("atderden", 0);
    NumSetting atintern = number("atintern", 0);
    NumSetting badgeinterval = number("badgeinterval", 0);
    NumSetting badgeoutbarrier1 = number("badgeoutbarrier1", 0);
    NumSetting badgeoutbarrier2 = number("badgeoutbarrier2", 0);
    NumSetting badgeoutlightsin = number("badgeoutlightsin", 0);
    NumSetting badgeoutlightsout = number("badgeoutlightsout", 0);
    NumSetting badgeoutload = number("badgeoutload", 0);
    NumSetting badgeoutport = number("badgeoutport", 0);
    NumSetting badgeoutzeroweight = number("badgeoutzeroweight", 0);
    BoolSetting controlebarsclosed = logical("controlebarsclosed");
    BoolSetting controlenul = logical("controlenul");
    BoolSetting controlestartbadge = logical("controlestartbadge");
    TextSetting dspfirma = text("dspfirma");
    NumSetting tagreader_timeout = number("tagreader_timeout", 0);
    NumSetting tagreader_timeout_oplegger = number("tagreader_timeout_oplegger", 0);
    NumSetting timeouterrbadge = number("timeouterrbadge", 0);
    NumSetting timeoutpulse = number("timeoutpulse", 0);
    TextSetting signpadlogo = text("signpadlogo");
    TextSetting signpadbestandslocatie = text("signpadbestandslocatie");
    TextSetting signpadhandtekeningverantwoordelijke = text("signpadhandtekeningverantwoordelijke");

    // Claims platform.
    TextSetting infbemiddelaar = text("infbemiddelaar");
    TextSetting infpaswoord = secret("infpaswoord");
    TextSetting infstationnr = text("infstationnr");
    TextSetting infgoedknr = text("infgoedknr");
    TextSetting infbestand = text("infbestand");
    TextSetting informex_importbestand = text("informex_importbestand");
    BoolSetting informex_printberekening = logical("informex_printberekening");
    TextSetting informex_stationnr2 = text("informex_stationnr2");
    BoolSetting informex_winform2 = logical("informex_winform2");
    TextSetting winformex2_goedkeurings_nummer = text("winformex2_goedkeurings_nummer");
    TextSetting winformex2_map_communicatie = text("winformex2_map_communicatie");
    TextSetting winformex2_map_toolbox = text("winformex2_map_toolbox");
    TextSetting winformex2_omgeving = text("winformex2_omgeving");
    TextSetting winformex2_map_export = text("winformex2_map_export");
    // The Java runtime that runs the toolbox; empty: "java" on the system's path.
    TextSetting winformex2_java = text("winformex2_java");
    TextSetting standaard_expert = text("standaard_expert");

    // Finished products and call-off orders.
    TextSetting intraeindfab = text("intraeindfab");
    TextSetting artypeopstart = text("artypeopstart");
    TextSetting artypetool = text("artypetool");
    TextSetting artypeprod = text("artypeprod");
    NumSetting punctueellev = number("punctueellev", 2);
    TextSetting txtafroepbst = text("txtafroepbst");
    TextSetting txtafroep = text("txtafroep");
    TextSetting allowpjdel = text("allowpjdel");
};

// The declarations, for typed access: sysvar()[sv.vertaal].
extern const SysvarDef& sv;

class Sysvar : public SettingValues {
public:
    Sysvar();

    // Where the setting is kept now: its name's scope while settings are split (the application's
    // userProperties on and a user logged in), else the dossier.
    [[nodiscard]] Scope storageScope(int index) const;

    // Fills every setting from f_sysvar (one query for the dossier's, the user's and the workstation's
    // rows), remembers the values as loaded, and reads the interest labels. A setting without a row keeps
    // its present value.
    void load(data::DataSession& session);
    void load();
    // Writes every setting that differs from what was loaded or saved last, one short transaction, and
    // rewrites the interest labels file when a label changed.
    void save(data::DataSession& session);
    void save();

    // Whether the next save writes this setting.
    [[nodiscard]] bool pending(int index) const;

    // The interest labels file of the dossier (or of the program folder without a dossier).
    [[nodiscard]] static QString interestsFile();

private:
    void loadInterests();
    void saveInterests();

    std::vector<Value> stored_; // as last loaded or saved
    std::vector<bool> rewrite_; // stored in a form that the next save must replace (a password in the clear)
    QStringList storedInterests_;
};

// The settings of this run.
Sysvar& sysvar();

// Whether `host` is one of the host names of a list separated by ";" (or "," or blanks), in any letter case.
bool hostListed(const QString& list, const QString& host);

} // namespace orv::session
