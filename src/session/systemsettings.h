// The dossier's system settings `ms_*`: VAT rates, decimals and currencies, the firm's data, accounts and
// journals, defaults of new records and switches. They are kept in the file MS_SYS.MEM in the dossier
// folder as readable typed text, one line per setting:
//
//     ms_btw1            N 21
//     ms_munt            C "EUR"
//     ms_btwber          L .F.
//     ms_eersteweek      D 2026-01-05
//
//     msys()[ms.ms_prtdec]                      // typed
//     msys().value("ms_prtdec")                 // by name
//     msys().set(ms.ms_munt, "EUR"); msys().write(folder);
#pragma once

#include "session/settings.h"

#include <QStringList>
#include <functional>

namespace orv::session {

struct MsDef : SettingsDef {
    MsDef();

    // VAT.
    SettingRange<Decimal> ms_btw = numbers("ms_btw", 9); // rates of the VAT codes "1" to "9"
    TextSetting ms_btwcode = text("ms_btw", QStringLiteral("3")); // the default VAT code
    BoolSetting ms_btwber = logical("ms_btwber");
    BoolSetting ms_fakinc = logical("ms_fakinc");
    BoolSetting ms_princl = logical("ms_princl");
    BoolSetting ms_intra = logical("ms_intra");

    // Decimals and currencies.
    NumSetting ms_prtdec = number("ms_prtdec", 2);
    NumSetting ms_prtdechoofd = number("ms_prtdechoofd", 0);
    NumSetting ms_prtdectot = number("ms_prtdectot", 0);
    NumSetting ms_prtdec2 = number("ms_prtdec2", 2);
    NumSetting ms_prtdechoofd2 = number("ms_prtdechoofd2", 2);
    NumSetting ms_prtdectot2 = number("ms_prtdectot2", 2);
    TextSetting ms_munt = text("ms_munt");
    TextSetting ms_muntafk = text("ms_muntafk");
    TextSetting ms_munt2 = text("ms_munt2");
    TextSetting ms_muntafk2 = text("ms_muntafk2");
    BoolSetting ms_euro = logical("ms_euro");
    BoolSetting ms_fk2munt = logical("ms_fk2munt");
    TextSetting ms_prmaskstmunt = text("ms_prmaskstmunt", QStringLiteral("99999999.99"));
    TextSetting ms_prmaskvrmunt = text("ms_prmaskvrmunt", QStringLiteral("99999999.99"));
    TextSetting ms_muntbh = text("ms_muntbh");

    // Cost rates.
    NumSetting ms_uurkost = number("ms_uurkost", 0);
    NumSetting ms_vastekost = number("ms_vastekost", 0);
    NumSetting ms_kmkost = number("ms_kmkost", 0);

    // The firm.
    TextSetting ms_fnaam = text("ms_fnaam");
    TextSetting ms_fstraat = text("ms_fstraat");
    TextSetting ms_fpnr = text("ms_fpnr");
    TextSetting ms_fwpl = text("ms_fwpl");
    TextSetting ms_fbtw = text("ms_fbtw");
    TextSetting ms_fhr = text("ms_fhr");
    TextSetting ms_ftel1 = text("ms_ftel1");
    TextSetting ms_ftel2 = text("ms_ftel2");
    TextSetting ms_ffax = text("ms_ffax");
    TextSetting ms_fgsm = text("ms_fgsm");
    TextSetting ms_fbank1 = text("ms_fbank1");
    TextSetting ms_fbank2 = text("ms_fbank2");
    TextSetting ms_feeg = text("ms_feeg", QStringLiteral("BE"));
    TextSetting ms_fbank3 = text("ms_fbank3");
    TextSetting ms_zaakvoerder = text("ms_zaakvoerder");
    TextSetting ms_fstandlev = text("ms_fstandlev");
    TextSetting ms_fstandlevmail = text("ms_fstandlevmail");
    TextSetting ms_fdealernr = text("ms_fdealernr");

    // Bookkeeping accounts, journals and transfer.
    TextSetting ms_dbvkf = text("ms_dbvkf");
    TextSetting ms_dbvkn = text("ms_dbvkn");
    TextSetting ms_impklt = text("ms_impklt");
    TextSetting ms_implev = text("ms_implev");
    TextSetting ms_impvkf = text("ms_impvkf");
    TextSetting ms_impvkn = text("ms_impvkn");
    TextSetting ms_imp = text("ms_imp");
    TextSetting ms_impkort = text("ms_impkort");
    TextSetting ms_impport = text("ms_impport");
    TextSetting ms_lgimp = text("ms_lgimp");
    BoolSetting ms_vastimp = logical("ms_vastimp");
    TextSetting ms_kasklt = text("ms_kasklt");
    TextSetting ms_kasimp = text("ms_kasimp");
    TextSetting ms_dirbh = text("ms_dirbh");
    TextSetting ms_lbj = text("ms_lbj");
    BoolSetting ms_vetk = logical("ms_vetk");
    NumSetting ms_vetkper = number("ms_vetkper", 0);
    TextSetting ms_ivkeh = text("ms_ivkeh", QStringLiteral("   "));
    TextSetting ms_impivk = text("ms_impivk", QStringLiteral("      "));
    BoolSetting ms_bh = logical("ms_bh");
    TextSetting ms_impafbtw = text("ms_impafbtw");
    TextSetting ms_impmed = text("ms_impmed");
    TextSetting ms_impic = text("ms_impic");
    TextSetting ms_impmic = text("ms_impmic");
    TextSetting ms_dbwbg = text("ms_dbwbg");
    TextSetting ms_vbj = text("ms_vbj");
    TextSetting ms_afslbj = text("ms_afslbj");
    TextSetting ms_afsvbj = text("ms_afsvbj");
    NumSetting ms_akmed = number("ms_akmed", 0);
    NumSetting ms_akverl = number("ms_akverl", 0);

    // General switches.
    BoolSetting ms_bevcre = logical("ms_bevcre", true);
    BoolSetting ms_browse = logical("ms_browse");
    BoolSetting ms_kommissie = logical("ms_kommissie");
    NumSetting ms_kom = number("ms_kom", 0);
    BoolSetting ms_nwoms = logical("ms_nwoms");
    BoolSetting ms_rub = logical("ms_rub");
    BoolSetting ms_aant = logical("ms_aant");
    BoolSetting ms_afdcrea = logical("ms_afdcrea");
    BoolSetting ms_hoev = logical("ms_hoev");
    DateSetting ms_eersteweek = date("ms_eersteweek"); // the day the settings are defined, see define()
    BoolSetting ms_zelfdeprijs = logical("ms_zelfdeprijs");
    BoolSetting ms_eendos = logical("ms_eendos", true);
    BoolSetting ms_leeggoed = logical("ms_leeggoed");
    BoolSetting ms_samart = logical("ms_samart", true);
    BoolSetting ms_printinfo = logical("ms_printinfo");
    BoolSetting ms_prysinst = logical("ms_prysinst");
    BoolSetting ms_conversie = logical("ms_conversie");
    BoolSetting ms_geenakp = logical("ms_geenakp");
    BoolSetting ms_korkont = logical("ms_korkont");
    BoolSetting ms_bereksam = logical("ms_bereksam", true);

    // Defaults of new records.
    TextSetting ms_stgr = text("ms_stgr", QStringLiteral("   "));
    TextSetting ms_artprgroep = text("ms_artprgroep");
    TextSetting ms_klprgroep = text("ms_klprgroep");
    NumSetting ms_klcop = number("ms_klcop", 2);
    TextSetting ms_werk = text("ms_werk");
    BoolSetting ms_twbet = logical("ms_twbet");
    BoolSetting ms_artupper = logical("ms_artupper");
    BoolSetting ms_klantkaart = logical("ms_klantkaart");

    // Price categories 1 to 9.
    SettingRange<QString> ms_pgkoms = texts("ms_pgkoms", 9, QString(30, QLatin1Char(' ')));
    SettingRange<QString> ms_pgkvkoms = texts("ms_pgkvkoms", 9, QString(10, QLatin1Char(' ')));
    SettingRange<Decimal> ms_pgkverh = numbers("ms_pgkverh", 9);
    SettingRange<QString> ms_pgkfor = texts("ms_pgkfor", 9, QStringLiteral("A"));

    // Document printing.
    BoolSetting ms_hdfak = logical("ms_hdfak");
    BoolSetting ms_hdlvb = logical("ms_hdlvb");
    BoolSetting ms_hdord = logical("ms_hdord");
    BoolSetting ms_hdbes = logical("ms_hdbes");
    BoolSetting ms_detfak = logical("ms_detfak");
    BoolSetting ms_detlev = logical("ms_detlev");
    NumSetting ms_fkafd = number("ms_fkafd", 1);
    NumSetting ms_lvafd = number("ms_lvafd", 1);
    BoolSetting ms_levbpr = logical("ms_levbpr");
    BoolSetting ms_percopie = logical("ms_percopie");
    TextSetting ms_lanaam = text("ms_lanaam");
    TextSetting ms_lastraat = text("ms_lastraat");
    TextSetting ms_lapnr = text("ms_lapnr");
    TextSetting ms_lawpl = text("ms_lawpl");
    TextSetting ms_bestelling = text("ms_bestelling");
    BoolSetting ms_hdoff = logical("ms_hdoff");
    BoolSetting ms_hdpj = logical("ms_hdpj");
    BoolSetting ms_detrt = logical("ms_detrt");
    BoolSetting ms_hdbst = logical("ms_hdbst", true);
    BoolSetting ms_hdrtb = logical("ms_hdrtb");
    BoolSetting ms_hdpav = logical("ms_hdpav");
    BoolSetting ms_hdint = logical("ms_hdint");
    BoolSetting ms_hdgwl = logical("ms_hdgwl");
    BoolSetting ms_hdrap = logical("ms_hdrap");
    BoolSetting ms_retbpr = logical("ms_retbpr");
    BoolSetting ms_bstprtpj = logical("ms_bstprtpj");
    NumSetting ms_orafd = number("ms_orafd", 1);
    NumSetting ms_rtafd = number("ms_rtafd", 1);
    NumSetting ms_pavafd = number("ms_pavafd", 1);
    NumSetting ms_gwlafd = number("ms_gwlafd", 1);
    NumSetting ms_factcopy = number("ms_factcopy", 99);
    TextSetting ms_stafdrbmat = text("ms_stafdrbmat");
    TextSetting ms_stlevmat = text("ms_stlevmat");

    // Hours, projects, serial devices and telephony.
    SettingRange<QString> ms_ur = texts("ms_ur", 5); // "Type 1" to "Type 5", see MsDef()
    NumSetting ms_maxpj = number("ms_maxpj", 1);
    NumSetting ms_commbatch = number("ms_commbatch", 0);
    BoolSetting ms_commlog = logical("ms_commlog"); // the badge terminal's frames logged in commlog.txt
    BoolSetting ms_bellen = logical("ms_bellen");
    NumSetting ms_comm = number("ms_comm", 0);
    TextSetting ms_zone = text("ms_zone");
    TextSetting ms_buiten = text("ms_buiten");
    BoolSetting ms_comportgse = logical("ms_comportgse");
    BoolSetting ms_weegschaal = logical("ms_weegschaal");
    BoolSetting ms_weegsoort = logical("ms_weegsoort");
    SettingRange<bool> ms_slave = logicals("ms_slave", 4);
    SettingRange<QString> ms_slavename = texts("ms_slavename", 4);
    BoolSetting ms_compar = logical("ms_compar");
    BoolSetting ms_ksvstpers = logical("ms_ksvstpers");
    TextSetting ms_ticket = text("ms_ticket", QStringLiteral("LPT1"));
    TextSetting ms_ksklt = text("ms_ksklt");
    TextSetting ms_pjscan = text("ms_pjscan");
    TextSetting ms_slotverrek = text("ms_slotverrek");
    TextSetting ms_werktype = text("ms_werktype");
    TextSetting ms_us = text("ms_us");
    BoolSetting ms_ksvstklt = logical("ms_ksvstklt");
    BoolSetting ms_kskas = logical("ms_kskas");
    BoolSetting ms_greguren = logical("ms_greguren");
    BoolSetting ms_gsplituren = logical("ms_gsplituren");
    BoolSetting ms_geencumm = logical("ms_geencumm");
    BoolSetting ms_nwijzigvord = logical("ms_nwijzigvord");
    BoolSetting ms_autotref = logical("ms_autotref");
    NumSetting ms_ksafdruk = number("ms_ksafdruk", 1);
    NumSetting ms_kspoort = number("ms_kspoort", 2);
    NumSetting ms_verhmat = number("ms_verhmat", 0);
    NumSetting ms_kostkm = number("ms_kostkm", 2);
    NumSetting ms_vorder = number("ms_vorder", 1);

    // Language and start-up.
    TextSetting ms_taal = text("ms_taal", QStringLiteral("N"));
    BoolSetting ms_fastlogin = logical("ms_fastlogin");
    BoolSetting ms_repair = logical("ms_repair", true);

    // Older settings, carried in the file.
    SettingRange<Decimal> ms_artcoef = numbers("ms_artcoef", 9);
    SettingRange<Decimal> ms_portmin = numbers("ms_portmin", 9);
    SettingRange<Decimal> ms_portmeer = numbers("ms_portmeer", 9);
    SettingRange<Decimal> ms_portord = numbers("ms_portord", 9);
    NumSetting ms_kkkorting = number("ms_kkkorting", 0);
    NumSetting ms_kkaankopen = number("ms_kkaankopen", 0);
    NumSetting ms_verhrap = number("ms_verhrap", 0);
    NumSetting ms_intrap = number("ms_intrap", 0);
    NumSetting ms_intdag = number("ms_intdag", 0);
    NumSetting ms_min = number("ms_min", 0);
    NumSetting ms_max = number("ms_max", 0);
    SettingRange<Decimal> ms_ratio = numbers("ms_ratio", 12, 1);
    NumSetting ms_coplev = number("ms_coplev", 1);
    NumSetting ms_kkhistoriek = number("ms_kkhistoriek", 1);
    NumSetting ms_rndakp = number("ms_rndakp", 2);
    NumSetting ms_rndvkp = number("ms_rndvkp", 2);
    NumSetting ms_herrekdec = number("ms_herrekdec", 2);
    SettingRange<QString> ms_best = texts("ms_best", 21);
    SettingRange<QString> ms_nieuw = texts("ms_nieuw", 30);
    TextSetting ms_plaats = text("ms_plaats");
    BoolSetting ms_ehpoff = logical("ms_ehpoff", true);
    BoolSetting ms_kkfactuur = logical("ms_kkfactuur", true);
    BoolSetting ms_kiesdb = logical("ms_kiesdb");
    BoolSetting ms_vermoed = logical("ms_vermoed");
    BoolSetting ms_magvr = logical("ms_magvr");
    BoolSetting ms_updmvbest = logical("ms_updmvbest");
    BoolSetting ms_kpkwal = logical("ms_kpkwal");
    BoolSetting ms_afdcol = logical("ms_afdcol");
    BoolSetting ms_voorraad = logical("ms_voorraad");
    BoolSetting ms_barcode = logical("ms_barcode");
    BoolSetting ms_geengrc = logical("ms_geengrc");
    BoolSetting ms_bstklt = logical("ms_bstklt");
    BoolSetting ms_kltlevad = logical("ms_kltlevad");
    BoolSetting ms_kkhuidigeak = logical("ms_kkhuidigeak");
    BoolSetting ms_loadproperties = logical("ms_loadproperties");
};

// The declarations, for typed access: msys()[ms.ms_prtdec].
extern const MsDef& ms;

// One line of the settings file that could not be taken.
struct SettingsFileProblem {
    int line = 0;
    QString text;
    QString setting; // the declared setting the line was for; empty when the name is not known
};

class SystemSettings : public SettingValues {
public:
    SystemSettings();
    // Values of another declaration kept in a file of the same form (the supplier price-file layouts),
    // written with `header` as the comment at its top.
    SystemSettings(const SettingsDef& defs, QString header);

    static constexpr const char* fileName = "MS_SYS.MEM";
    // The settings file in a folder, found whatever its letter case.
    [[nodiscard]] static QString filePath(const QString& folder);

    // Every setting back to its default; the first week starts today.
    void define();
    // Takes the values of the settings file in `folder` over the present ones. A missing file changes
    // nothing and returns false. A name that is not declared is ignored; a line that cannot be read is
    // skipped and kept in problems() (and the error log). Throws Error Io when the file exists but cannot
    // be read.
    //
    // The file ends with a line that counts its settings; a file without it that breaks off inside a line,
    // or that is empty, was cut short: the declared settings it does not hold could not be read either.
    // A file read whole and without problems is kept beside it as the last good one (lastGoodPath).
    bool restore(const QString& folder);
    [[nodiscard]] const std::vector<SettingsFileProblem>& problems() const { return problems_; }
    // The settings the last restore could not read (a damaged line, or missing from a file cut short):
    // they hold their defaults, and write() refuses to store those over the file's values.
    [[nodiscard]] const QStringList& unread() const { return unread_; }
    [[nodiscard]] bool cutShort() const { return cutShort_; }
    // What the last restore could not read, for the user: the file, what was wrong, the settings.
    [[nodiscard]] QString unreadText(const QString& folder) const;
    // The user chose to store the defaults of the unread settings: write() no longer refuses.
    void acceptDefaults() { unread_.clear(); }
    // The last good settings file beside the file in `folder`; empty when there is none.
    [[nodiscard]] static QString lastGoodPath(const QString& folder);
    // Puts the last good file back over the settings file and restores it; false when there is none.
    bool restoreLastGood(const QString& folder);
    // Writes every setting to the settings file in `folder`: a temporary file beside it replaces the old
    // one only once it is whole, so a failed write leaves the old file as it was. Throws Error Io, and
    // Error RuleRefused (naming them) while settings of the file could not be read.
    void write(const QString& folder) const;
    // The file's text.
    [[nodiscard]] QString fileText() const;
    // Takes values from a file's text; returns the problems.
    std::vector<SettingsFileProblem> parse(const QString& text);

    // Defines the settings, restores the dossier's file (the application's progdir), builds the code
    // lists that follow them and sets the application's language.
    void DefPublic();
    // The code lists that follow the settings: VAT codes, price categories, hour types, customer statuses
    // and weekdays, and the printers.
    void buildLists() const;

    // Where the workstation's printers come from (the printing layer fills it).
    static void setPrinterSource(std::function<QStringList()> source);

private:
    std::vector<SettingsFileProblem> problems_;
    QStringList unread_;
    bool cutShort_ = false;
    std::vector<bool> seen_;
    QString header_;
};

// Writes the dossier's settings file (the application's progdir). While settings of the file could not
// be read, `confirm` is asked with a text that names them whether their defaults may be stored in their
// place; false writes nothing. Throws Error Io.
bool storeSystemSettings(const std::function<bool(const QString&)>& confirm);

// The text of a VAT rate in the VAT-code list: two decimals, a blank and a percent sign, 13 characters.
QString vatRateText(const Decimal& rate);

// The system settings of this run.
SystemSettings& msys();

} // namespace orv::session
