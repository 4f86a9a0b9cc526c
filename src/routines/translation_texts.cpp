#include "routines/translation_texts.h"

#include <cstring>
#include <iterator>

namespace orv::routines::builtin {

namespace {

// clang-format off
const Texts interfaceTexts[] = {
    {"_SYSTEEM.NODATA", "Niets af te drukken", "Rien à imprimer", "Nothing to be printed", "Nothing to be printed"},
    {"_SYSTEEM.LOGIN1", "Paswoord verkeerd ! Probeer opnieuw.", "Mot de passe faux, essayez de nouveau.", "Wrong password! Try again.", "Wrong password! Try again."},
    {"_SYSTEEM.UPDATE1", "Database dient te worden aangepast ! Iedereen dient het pakket te verlaten", "Base de données est à adapter. Tout le monde doit quitter le paquet", "Database needs to be updated ! Everybody must leave the program", "Database needs to be updated ! Everybody must leave the program"},
    {"_SYSTEEM.UPDATE2", "Database zal nu worden aangepast. Dit kan even duren", "Base de données sera adaptée. Ceci peut prendre quelque temps", "Database will be updated right now. This might take a while", "Database will be updated right now. This might take a while"},
    {"_SYSTEEM.UPDATE3", "Error bij openen van Meta Data", "Une erreur s'est présentée en ouvrant Meta Data", "Error opening meta data", "Error opening meta data"},
    {"_SYSTEEM.UPDATE4", "Programma werd niet correct afgesloten, wenst u reparatie uit te voeren ?", "Programme n'a pas été correctement fermé,voulez-vous faire une réparation ?", "Program was not shut down correctly, do you want to check the database for errors ?", "Program was not shut down correctly, do you want to check the database for errors ?"},
    {"_SYSTEEM.UPDATE5", "Database dient te worden gecontroleerd ! Iedereen dient het pakket te verlaten", "Base de données est à contrôler ! Tout le monde doit quitter le paquet", "Database needs to be checked ! All users must close the program", "Database needs to be checked ! All users must close the program"},
    {"_SYSTEEM.UPDATE6", "Database wordt nu hersteld", "Base de données est maintenant réparée", "Database is being repared", "Database is being repared"},
    {"_SYSTEEM.UPDATE7", "Het programma werd niet correct afgesloten. De database zal nu worden gecontroleerd. Dit kan even duren", "Le programme n'a pas été correctement fermé. La base de données sera contrôlée. Ceci peut prendre quelque temps.", "The database will be checked for errors, this might take a while", "The database will be checked for errors, this might take a while"},
    {"_SYSTEEM.UPDATE8", "Metagegevens zijn niet gesyncroniseerd !", "Meta données ne sont pas syncronisées !", "Metadata is not syncronised !", "Metadata is not syncronised !"},
    {"_SYSTEEM.UPDATE9", "Programma wordt momenteel aangepast. Inloggen onmogelijk", "Le programme est adapté pour l'instant. Log in impossible", "Software is being modified. Can't logon right now", "Software is being modified. Can't logon right now"},
    {"_SYSTEEM.UPDATE10", "Inlezen nieuwe versie, vraag iedereen het programma te verlaten !", "Lecture de la nouvelle version, tout le monde doit quitter le programme !", "A new version of the software will be installed, ask everybody to close the program !", "A new version of the software will be installed, ask everybody to close the program !"},
    {"_SYSTEEM.UPDATE11", "Programma is in gebruik, opnieuw proberen ?", "Programme est en usage, essayer encore une fois ?", "Program is in use by another user, try again ? ", "Program is in use by another user, try again ? "},
    {"_SYSTEEM.UPDATE12", "wenst u zeker wijzigingen ongedaan te maken ?", "Etes-vous sûr de réparer les modifications ?", "Are you sure you want to cancel the changes ?", "Are you sure you want to cancel the changes ?"},
    {"ACTIES.ACTIES", "Acties", "Actions", "Actions", "Actions"},
    {"ACTIES.WORDAUTO", "Word Automatisatie", "Word Automatisatie", "Word Automatisation", "Word Automatisation"},
    {"ACTIES.EDITEREN", "Wijzigen", "Editer", "Edit", "Edit"},
    {"ACTIES.BEWAREN", "Bewaren", "Mémoriser", "Save", "Save"},
    {"ACTIES.TOEVOEGEN", "Toevoegen", "Ajouter", "Add", "Add"},
    {"ACTIES.COPIEREN", "Copieren", "Copier", "Copy", "Copy"},
    {"ACTIES.SCHRAPPEN", "Schrappen", "Effacer", "Delete", "Delete"},
    {"ACTIES.OPZOEKEN", "Opzoeken", "Rechercher", "Search", "Search"},
    {"ACTIES.AFDRUKKEN", "Afdrukken", "Imprimer", "Print", "Print"},
    {"ACTIES.IMPORT/EXPORT", "Import/Export", "Importation/Exportation", "Import/Export", "Import/Export"},
    {"ACTIES.AFSLUITEN", "Afsluiten", "Fermer", "Close", "Close"},
    {"DETAIL.TOEVOEGEN", "Toevoegen", "Additioner", "Add", "Add"},
    {"DETAIL.VERWIJDEREN", "Verwijderen", "Effacer", "Delete", "Delete"},
    {"DETAIL.INVOEGEN", "Invoegen", "Insérer", "Insert", "Insert"},
    {"DETAIL.OMHOOG", "Omhoog", "En haut", "Up", "Up"},
    {"DETAIL.OMLAAG", "Omlaag", "En bas", "Down", "Down"},
    {"OKCANCEL.CANCEL", "Annuleren", "Annuler", "Cancel", "Cancel"},
    {"ACTIES.FOSTPLUS", "FostPlus", "FostPlus", "FostPlus", "FostPlus"},
    {"ACTIES.REGISTER", "Register", "Registre", "Register", "Register"},
};

// The texts keep their blanks exactly: " (kopie)" begins with one, the sentences before a colon end with one.
const Texts documentWords[] = {
    {"VSTSAM", "De onderhavige staat van de werken, ten bedrage van &totexcl fr. wordt ingediend door de ondergetekende aannemer ter rechtvaardiging van zijn hierbijgevoegde schuldvordering.", nullptr, nullptr, nullptr},
    {"GWERKD", "Gewerkte dagen", nullptr, nullptr, nullptr},
    {"BLIJFT", "Blijft", nullptr, nullptr, nullptr},
    {"VERLENG", "Termijnverlenging", nullptr, nullptr, nullptr},
    {"UITVOER", "Uitvoeringstermijn", nullptr, nullptr, nullptr},
    {"WERKD", "Werkdagen", nullptr, nullptr, nullptr},
    {"VERLET", "Verletdagen", nullptr, nullptr, nullptr},
    {"SCHORS", "Schorsing", nullptr, nullptr, nullptr},
    {"VERL", "Betaald verlof", nullptr, nullptr, nullptr},
    {"FEES", "Wettel. Feestd.", nullptr, nullptr, nullptr},
    {"WEEKEND", "Weekend", nullptr, nullptr, nullptr},
    {"KALD", "Kalenderdagen", nullptr, nullptr, nullptr},
    {"WPER", "Werkperiode", nullptr, nullptr, nullptr},
    {"PERNR", "Per. Nr", nullptr, nullptr, nullptr},
    {"EIG", "Eigendomsvoorbehoud", nullptr, nullptr, nullptr},
    {"ALG", "Algemeen", nullptr, nullptr, nullptr},
    {"STK", "Startkosten", nullptr, nullptr, nullptr},
    {"OT", "Ontwerp & tool.", nullptr, nullptr, nullptr},
    {"VLVW", "Voorziene leveringsweek", nullptr, nullptr, nullptr},
    {"KEYB", "Keyboard Nr", nullptr, nullptr, nullptr},
    {"PRO", "Proforma Factuur", nullptr, nullptr, nullptr},
    {"BORD", "Backorder", nullptr, nullptr, nullptr},
    {"MIN", "Min Vrr", nullptr, nullptr, nullptr},
    {"MAX", "Max Vrr", nullptr, nullptr, nullptr},
    {"VRR", "Voorraad", nullptr, nullptr, nullptr},
    {"AKP", "AKP", nullptr, nullptr, nullptr},
    {"VKP", "VKP", nullptr, nullptr, nullptr},
    {"MAG", "Magazijnbon", nullptr, nullptr, nullptr},
    {"VET", "Bijdrage Inst. Vet. Keuring : ", nullptr, nullptr, nullptr},
    {"BAK", "Bakken", nullptr, nullptr, nullptr},
    {"LG", "LG", nullptr, nullptr, nullptr},
    {"PLG", "PR. LG", nullptr, nullptr, nullptr},
    {"COLLIES", "COLIS", nullptr, nullptr, nullptr},
    {"POT", "Potje", nullptr, nullptr, nullptr},
    {"POTTEN", "Potjes", nullptr, nullptr, nullptr},
    {"INV", "Interventiefiche", "Fiche intervention", "Intervention card", "Intervention"},
    {"EHP", "EHP", "PR UN", "EHP", "EHP"},
    {"DETVOR", "Herziening te vorderen bedrag", "Révision du montant", "Herziening te vorderen bedrag", "Herziening te vorderen bedrag"},
    {"HERZ", "Herzienbaar", "à revoir", "Herzienbaar", "Herzienbaar"},
    {"HERZ2", "Herziening", "Révisions", "Herziening", "Herziening"},
    {"COPY", " (kopie)", " (double)", " (copy)", " (copy)"},
    {"KLOMS", "Klantomschrijving", "Customer Description", "Customer Description", "Customer Description"},
    {"KBREF", "Omschr. & KB Referentie", "Descrip. & KB-Reference", "Descrip. & KB-Reference", "Descrip. & KB-Reference"},
    {"VOR", "Te vorderen na herziening, Incl BTW", "A verser après révision, TVA inclus", "Te vorderen na herziening, Incl BTW", "Te vorderen na herziening, Incl BTW"},
    {"LEVER", "Levering", "Expedition", "Shipment", "Zum Versand"},
    {"BET", "Betaling", "Payment", "Payment", "Zahlung"},
    {"EHPS", "Eenheidsprijs", "Prix unité", "Eenheidsprijs", "Eenheidsprijs"},
    {"PRZ", "Prijzen", "Prix", "Prices", "Preise"},
    {"PROD", "Produktie", "Production", "Produktion", "Produktie"},
    {"ORDNR", "Order Nr", "Commande N°", "Order Nr", "Auftrag Nr"},
    {"BEVST", "Wij danken U voor uw bestelling, en kunnen deze als volgt bevestigen : ", "Nous avons le plaisir de vous confirmer votre commande, dont les specifications sont les suivantes : ", "We thank you for your order, which we confirm under the following terms : ", "Wir danken Ihnen für den uns erteilten Auftrag, den wir zu umstehenden Lieferungs -und Zahlungsbedingungen vorgemerkt haben : "},
    {"EEG", "Vrijstelling van BTW ingevolge Art. 39bis 1 van het BTW wetboek, intracommunautaire levering", "Exonération suivant l'article 39bis 1 du code de la TVA belge, livraison intracommunautaire", "Tax exempt intracommunity delivery (art 39bis 1 Bel. VAT code)", "Steurfreie EU-Lieferung (Act 39bis 1, B. MwSt Gesetz Buch)"},
    {"NEEG", "Vrijstelling van BTW ingevolge Art. 39 par 1,1 van het BTW wetboek, export", "Exonération suivant l'article 39 par. 1,1 du code de la TVA belge, exportation", "Tax exempt exportation (art 39 par. 1, 1 Bel. VAT code)", "Stuerfreie Export (art 39 par. 1,1 B. BTW wetboek)"},
    {"MEDE", "BTW te voldoen door medekontraktant KB nr 1 Art 20", "TVA à acquitter par le cocontractant A.R. 1 art. 20", "BTW te voldoen door medekontraktant KB nr 1 Art 20", "BTW te voldoen door medekontraktant KB nr 1 Art 20"},
    {"LET", "Voor waar en echt verklaard voor de som van ", "CERTIFIE SINCERE ET VERITABLE ", "Voor waar en echt verklaard voor de som van ", "Voor waar en echt verklaard voor de som van "},
    {"KONT", "Bij kontante betaling bedraagt uw korting : ", "Pour paiement contant, votre escompte : ", "Bij kontante betaling bedraagt uw korting : ", "Bij kontante betaling bedraagt uw korting : "},
    {"VZN", "Zendnota", "Note d'envoi", "Delivery note", "Lieferung"},
    {"VZN2", "Zendnota", "Bon de livraison", "Delivery note", "Lieferung"},
    {"FAK", "Factuur", "Facture", "Invoice", "Rechnung"},
    {"NUM", "Nummer", "Numéro", "Number", "Nummer"},
    {"KLT", "Klant", "Client", "Client", "Kunde"},
    {"DAT", "Datum", "Date", "Date", "Datum"},
    {"UREF", "Uw Referentie", "Votre Référence", "Your Reference", "Ihre Referenz"},
    {"ART", "Artikel", "Article", "Article", "Artikelbezeichnung"},
    {"PRS", "Prijs", "Prix", "Price", "E-Preis"},
    {"PER", "Per", "Unité", "Per", "ME"},
    {"KORT", "Kort", "Remis.", "Disc.", "Kort"},
    {"TOT", "Totaal", "Total", "Total", "Gesamt"},
    {"BTW", "BTW", "TVA", "VAT", "MwSt %"},
    {"BEL", "Belastbaar", "Imposable", "Taxable", "Belastbar"},
    {"AANT", "Aantal", "Quantité", "Qty", "Menge"},
    {"GOE", "Goederen", "Marchandises", "Merchandise", "Waren"},
    {"KDN", "Kredietnota", "Note de Credit", "Credit Note", "Gutschrift"},
    {"GRAR", "Groepscode & artikel", "Code group & article", "Groupcode & article", "Artikel"},
    {"OMS", "Omschrijving", "Description", "Description", "Umschreibung"},
    {"VKX", "VKP EXCL.", "PRIX EXCL.", "PRICE EXCL.", nullptr},
    {"VKI", "VKP INCL.", "PRIX INCL.", "PRICE INCL.", nullptr},
    {"ARL", "Artikellijst", "Liste des articles", "Article list", nullptr},
    {"MER", "Merk", "Merk", "Brand", nullptr},
    {"LEV", "Leverancier", "Fournisseur", "Supplier", nullptr},
    {"PRL", "Prijslijst", "Liste de prix", "Pricelist", nullptr},
    {"BTWNR", "BTW-Nummer", "Numéro TVA", "VAT-Number", "UST-ID-NR"},
    {"ORD", "ORDERBEVESTIGING", "CONFIRMATION DE COMMANDE", "ORDERCONFIRMATION", "AUFTRAGSBESTÄTIGUNG"},
    {"VAR", "(*) Dit zijn prijzen van varianten, deze prijzen zijn niet in de totaalprijs verrekend.", "(*) Prix des variantes. Ces prix ne sont pas inclus au total.", "(*) Dit zijn prijzen van varianten, deze prijzen zijn niet in de totaalprijs verrekend.", "(*) Dit zijn prijzen van varianten, deze prijzen zijn niet in de totaalprijs verrekend."},
    {"LVA", "Leveringsadres", "Adresse de livraison", "Delivery address", "Lieferung adresse"},
    {"LVW", "Leveringsvoorwaarden", "Conditions de livraison", "Delivery terms", "Lieferbedingungen"},
    {"BTWK", "BTW terug te storten aan de staat waarin ze oorspronkelijk in aftrek werd gebracht.", "TVA à renverser à l'état dans la mesure ou celle-ci a été déduite lors de la facturation.", "BTW terug te storten aan de staat waarin ze oorspronkelijk in aftrek werd gebracht.", "BTW terug te storten aan de staat waarin ze oorspronkelijk in aftrek werd gebracht."},
    {"STUKS", "STUKS", "PIECES", "PIECES", "STUKS"},
    {"GEWICHT", "Gewicht", "Poids", "Weight", "Gewicht"},
    {"OREF", "Onze Referentie", "Notre Reference", "Our Reference", "Referenz"},
    {"DOOR", "Opgemaakt door", "Fait par", "Author", "Aufsteller"},
    {"GLT", "Gev. LT", "DL Dem.", "Req. DT", "Gew. LT"},
    {"BST", "BESTELBON", "CONFIRMATION D'ACHAT", "ORDER", "AUFTRAG"},
    {"BVW", "Betalingsvoorwaarden", "Conditions de paiement", "Payment terms", "Zahlungbedingungen"},
    {"HBD", "VVD", "DLC", "VVD", "VVD"},
    {"LT", "Lev Term", "Délai", "Del Time", "Lieferfr"},
    {"TRP", "Transport", "Transport", "Transport", "Spediteur"},
    {"WK", "Week", "Semaine", "Week", "Woche"},
    {"WKO", "Afroep week", "Désignation sem.", "Dispatch W.", "Abruf Kw."},
    {"TAR", "Tarra", "Tare", "Tarra", "Tarra"},
    {"NET", "Netto", "Net", "Nett", "Netto"},
    {"BRUT", "Bruto", "Brut", "Gross", "Brutto"},
    {"BAAL", "Baal", "Balle", "Bale", "Balle"},
    {"DOOS", "Doos", "Boîte", "Box", "Karton"},
    {"PAL", "Pallet", "Palette", "Pallet", "Palette"},
    {"BALEN", "Balen", "Balles", "Bales", "Ballen"},
    {"DOZEN", "Dozen", "Boîtes", "Box", "Kartons"},
    {"PALS", "Paletten", "Palettes", "Pallets", "Paletten"},
    {"MRK", "gemarkeerd", "marquees", "marked", "markiert"},
    {"MARK", "Gemerkt", "Marquage", "Labeling", "Markierung"},
    {"VAN", "Van", "Du", "From", "Van"},
    {"TO", "Tot", "A", "To", "Tot"},
    {"BONNR", "Bon nr", "Bon n°", "Bon nr", "Bon nr"},
    {"AKK", "Voor goedkeuring", "Pour approbation", "Accepted", "Fuer einverstanden"},
    {"DUB", "Gelieve een dubbel ondertekend terug te zenden.", "Priere de nous retourner le double de la presente dument signe.", "Please return copy of this confirmation, duly signed.", "Bitte schicken sie das duplikat unterschrieben an uns zurueck."},
};
// clang-format on

template <size_t N> const Texts* find(const Texts (&list)[N], const char* key)
{
    for (const Texts& t : list)
        if (std::strcmp(t.key, key) == 0)
            return &t;
    return nullptr;
}

} // namespace

const Texts* interfaceText(const char* key)
{
    return find(interfaceTexts, key);
}

const Texts* documentWord(const char* key)
{
    return find(documentWords, key);
}

int interfaceTextCount()
{
    return static_cast<int>(std::size(interfaceTexts));
}

int documentWordCount()
{
    return static_cast<int>(std::size(documentWords));
}

} // namespace orv::routines::builtin
